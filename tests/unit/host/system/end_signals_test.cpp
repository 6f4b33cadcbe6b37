#include "host/system/end_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "app/program.h"
#include "console/console.h"
#include "host/headless/headless_host.h"
#include "support/in_time.h"
#include "system_events.h"

namespace graf::host {
namespace {

using testing::End;

using testing::countedInTime;
using testing::endsInTime;
using testing::kDeadline;

TEST(EndSignals, AnEndIsRecordedWakesTheWaitAndEndsTheWaits) {
  testing::startAsFromATerminal();
  const EndSignals signals;
  EXPECT_EQ(EndSignals::caught(), 0);
  HeadlessHost headless({.capture_streams = true});
  auto& scripted = headless.keys();
  SignalKeys keys(scripted);
  EXPECT_EQ(keys.takeFlags().end_signal, 0);
  EXPECT_FALSE(testing::wakeIsSet());

  testing::giveEnd(End::kTerminate);
  testing::giveEnd(End::kHangUp);  // the first one counts
  EXPECT_EQ(EndSignals::caught(), SIGTERM);
  EXPECT_TRUE(testing::wakeIsSet());
  EXPECT_EQ(keys.takeFlags().end_signal, SIGTERM);
  EXPECT_EQ(keys.takeFlags().end_signal, SIGTERM) << "it stays while the program ends";
  // A wait after the signal returns at once, even one that no key or deadline would end.
  keys.waitForInput(std::nullopt);
  keys.waitForFlags(std::nullopt);
  EXPECT_EQ(scripted.waits(), 0);
}

TEST(EndSignals, TheWatchRunsOnceOnTheSignalAndEndsWithoutOne) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node runs no second thread";
#endif
  testing::startAsFromATerminal();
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
    testing::giveEnd(End::kInterrupt);
    *counted = countedInTime(*runs);
  })) << "a watch that ran did not end";
  EXPECT_TRUE(*counted) << "the watch did not run on the signal";
  EXPECT_EQ(*runs, 1);
}

TEST(EndSignals, AnInterruptEndsTheProgramWithStatus130) {
  testing::startAsFromATerminal();
  const EndSignals signals;
  HeadlessHost headless({.capture_streams = true});
  headless.keys().onIdle([](auto&) { testing::giveEnd(End::kInterrupt); });
  int status = -1;
  {
    console::Console console(headless.host());
    app::Program program(console, "");
    status = program.run();
  }
  headless.finish();
  EXPECT_EQ(status, 130);
}

}  // namespace
}  // namespace graf::host
