#include "host/system/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "host/headless/headless_host.h"

namespace graf::host {
namespace {

// The dispositions a program started from a terminal has (a background job of a shell
// would have SIGINT ignored, which the program keeps).
void defaultDispositions() {
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
}

// Longer than any of these steps takes on a loaded machine, shorter than the test's own
// timeout: a fault that would hang a step fails its assertion instead.
constexpr auto kDeadline = std::chrono::seconds(10);

// Whether `work`, run on a thread of its own, ends within the deadline. A thread that
// hangs is left behind with what `work` owns, so nothing it uses goes away under it.
bool endsInTime(std::function<void()> work) {
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> done = ended->get_future();
  std::thread([ended, work = std::move(work)] {
    work();
    ended->set_value();
  }).detach();
  return done.wait_for(kDeadline) == std::future_status::ready;
}

// Whether `counter` reaches 1 within the deadline.
bool countedInTime(const std::atomic<int>& counter) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (counter == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(EndSignals, ASignalIsRecordedWakesThePollAndEndsTheWaits) {
  defaultDispositions();
  const EndSignals signals;
  EXPECT_EQ(EndSignals::caught(), 0);
  HeadlessHost headless({.capture_streams = true});
  auto& scripted = headless.keys();
  SignalKeys keys(scripted);
  EXPECT_EQ(keys.takeFlags().end_signal, 0);

  std::raise(SIGTERM);
  std::raise(SIGHUP);  // the first one counts
  EXPECT_EQ(EndSignals::caught(), SIGTERM);
  pollfd wake{EndSignals::wakeFd(), POLLIN, 0};
  EXPECT_EQ(poll(&wake, 1, 0), 1) << "the wake descriptor is readable";
  EXPECT_EQ(keys.takeFlags().end_signal, SIGTERM);
  EXPECT_EQ(keys.takeFlags().end_signal, SIGTERM) << "it stays while the program ends";
  // A wait after the signal returns at once, even one that no key or deadline would end.
  keys.waitForInput(std::nullopt);
  keys.waitForFlags(std::nullopt);
  EXPECT_EQ(scripted.waits(), 0);
}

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

TEST(EndSignals, TheWatchRunsOnceOnTheSignalAndEndsWithoutOne) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node runs no second thread";
#endif
  defaultDispositions();
  const EndSignals signals;
  auto runs = std::make_shared<std::atomic<int>>(0);
  EXPECT_TRUE(endsInTime([runs] { const EndSignalWatch idle([runs] { ++*runs; }); }))
      << "a watch that saw no signal did not end";
  EXPECT_EQ(*runs, 0);

  // The watch belongs to a thread of its own, which the signal is then forwarded to: a
  // watch that forwarded it without end would stop that thread, not the test.
  auto counted = std::make_shared<std::atomic<bool>>(false);
  EXPECT_TRUE(endsInTime([runs, counted] {
    const EndSignalWatch watch([runs] { ++*runs; });
    std::raise(SIGINT);
    *counted = countedInTime(*runs);
  })) << "a watch that ran did not end";
  EXPECT_TRUE(*counted) << "the watch did not run on the signal";
  EXPECT_EQ(*runs, 1);
}

// A signal may reach any thread of the process. The one that took it records it; the
// watch must then interrupt the owner's blocking call (a read of a pipe that stays quiet,
// say), which no quit event wakes.
TEST(EndSignals, ASignalTakenByAnotherThreadInterruptsTheOwnersBlockingCall) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node runs no second thread";
#endif
  defaultDispositions();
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
  defaultDispositions();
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
