#include "host/system/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "support/in_time.h"
#include "system_events.h"

namespace graf::host {
namespace {

using testing::countedInTime;
using testing::kDeadline;

TEST(EndSignals, AClosedPipeAndASizeLimitAreErrorsNotKills) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node has no pipes between threads and no size limit";
#endif
  const EndSignals signals;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const char byte = 'x';
  EXPECT_EQ(write(fds[1], &byte, 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(fds[1]);
  std::raise(SIGXFSZ);
  EXPECT_EQ(EndSignals::caught(), 0);
}

// A signal may reach any thread of the process. The one that took it records it; the
// watch must then interrupt the owner's blocking call (a read of a pipe that stays quiet,
// say), which no quit event wakes.
TEST(EndSignals, ASignalTakenByAnotherThreadInterruptsTheOwnersBlockingCall) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node runs no second thread";
#endif
  testing::startAsFromATerminal();
  const EndSignals signals;
  // The owner holds SIGTERM back until its call starts, which lets it in atomically: the
  // forwarded signal can come neither too early nor unseen.
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigset_t open_mask;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, &open_mask), 0);
  sigdelset(&open_mask, SIGTERM);
  int quiet[2];
  ASSERT_EQ(pipe(quiet), 0);
  std::atomic<int> runs{0};
  {
    const EndSignalWatch watch([&runs] { ++runs; });
    std::thread other([&term] {
      pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
      std::raise(SIGTERM);
    });
    other.join();
    pollfd never{quiet[0], POLLIN, 0};
    const timespec deadline{std::chrono::seconds(kDeadline).count(), 0};
    const int woke = ppoll(&never, 1, &deadline, &open_mask);
    const int error = errno;
    EXPECT_EQ(woke, -1) << "the owner's call went on waiting after the signal";
    EXPECT_EQ(error, EINTR);
    EXPECT_EQ(EndSignals::caught(), SIGTERM);
    EXPECT_TRUE(countedInTime(runs));
  }
  // Let in whatever is still held while the handler is installed.
  pthread_sigmask(SIG_SETMASK, &open_mask, nullptr);
  close(quiet[0]);
  close(quiet[1]);
}

TEST(EndSignals, ASignalIgnoredFromTheStartStaysIgnored) {
  testing::startAsFromATerminal();
  std::signal(SIGHUP, SIG_IGN);
  {
    const EndSignals signals;
    std::raise(SIGHUP);
    EXPECT_EQ(EndSignals::caught(), 0);
  }
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace graf::host
