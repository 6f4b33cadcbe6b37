#include "host/posix/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "host/headless/headless_host.h"

namespace graf::host {
namespace {

// The dispositions a program started from a terminal has (a background job of a shell
// would have SIGINT ignored, which the program keeps).
void defaultDispositions() {
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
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
  std::atomic<int> runs{0};
  {
    const EndSignalWatch idle([&runs] { ++runs; });
  }
  EXPECT_EQ(runs, 0);
  {
    const EndSignalWatch watch([&runs] { ++runs; });
    std::raise(SIGINT);
    while (runs == 0) usleep(1000);
  }
  EXPECT_EQ(runs, 1);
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
