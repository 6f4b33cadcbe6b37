/*
 * Delivers console events by hand and follows them through EndSignals: the first end is recorded,
 * the wake event is set, and SignalKeys reports the signal and no longer waits for keys. The last
 * test runs a whole program headlessly and turns a Ctrl+C into its exit status. Both delivering
 * tests create an EndSignals before the first event.
 */
#include "host/system/end_signals.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>

#include "app/program.h"
#include "console/console.h"
#include "host/headless/headless_host.h"

namespace graf::host {
namespace {

TEST(EndSignals, ConsoleEventsStandForTheSignalsOfATerminal) {
  const struct {
    DWORD event;
    int signal_number;
  } cases[] = {
      {CTRL_C_EVENT, SIGINT},       {CTRL_BREAK_EVENT, 21},         {CTRL_CLOSE_EVENT, 1},
      {CTRL_LOGOFF_EVENT, SIGTERM}, {CTRL_SHUTDOWN_EVENT, SIGTERM}, {42, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(endSignalFor(c.event), c.signal_number) << c.event;
}

TEST(EndSignals, AnEventIsRecordedWakesTheWaitAndEndsTheWaits) {
  const EndSignals signals;
  EXPECT_EQ(EndSignals::caught(), 0);
  HeadlessHost headless({.capture_streams = true});
  auto& scripted = headless.keys();
  SignalKeys keys(scripted);
  EXPECT_EQ(keys.takeFlags().end_signal, 0);
  ASSERT_NE(EndSignals::wakeEvent(), nullptr);
  // A zero timeout only polls, so the test can't hang here; the event exists but isn't signalled
  // until an end is delivered.
  EXPECT_EQ(WaitForSingleObject(EndSignals::wakeEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  EXPECT_FALSE(EndSignals::deliver(42)) << "not an end";
  EXPECT_TRUE(EndSignals::deliver(CTRL_BREAK_EVENT));
  EXPECT_TRUE(EndSignals::deliver(CTRL_C_EVENT));  // the first one counts
  EXPECT_EQ(EndSignals::caught(), 21);
  EXPECT_EQ(WaitForSingleObject(EndSignals::wakeEvent(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(keys.takeFlags().end_signal, 21);
  EXPECT_EQ(keys.takeFlags().end_signal, 21) << "it stays while the program ends";
  // Neither wait has a time limit. One passed on to the scripted keys would be counted in waits(),
  // which must stay 0.
  keys.waitForInput(std::nullopt);
  keys.waitForFlags(std::nullopt);
  EXPECT_EQ(scripted.waits(), 0);
}

TEST(EndSignals, CtrlCEndsTheProgramWithStatus130) {
  const EndSignals signals;
  HeadlessHost headless({.capture_streams = true});
  // SIGINT is 2, and 128 + 2 gives the expected 130.
  headless.keys().onIdle([](auto&) { EndSignals::deliver(CTRL_C_EVENT); });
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
