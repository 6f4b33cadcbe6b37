/*
 * Maps Windows console control events to signal numbers, with 0 for an event that ends nothing,
 * and delivers events by hand to see which of them EndSignals records.
 */
#include "host/system/windows/console_end_events.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>

#include "host/system/end_signals.h"

namespace graf::host {
namespace {

TEST(ConsoleEndEvents, ConsoleEventsStandForTheSignalsOfATerminal) {
  const struct {
    DWORD event;
    int signal_number;
  } cases[] = {
      {CTRL_C_EVENT, SIGINT},       {CTRL_BREAK_EVENT, 21},         {CTRL_CLOSE_EVENT, 1},
      {CTRL_LOGOFF_EVENT, SIGTERM}, {CTRL_SHUTDOWN_EVENT, SIGTERM}, {42, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(endSignalFor(c.event), c.signal_number) << c.event;
}

TEST(ConsoleEndEvents, OnlyAnEndIsDeliveredAndCtrlBreakIs149) {
  const EndSignals signals;
  EXPECT_FALSE(deliverConsoleEvent(42)) << "not an end";
  EXPECT_EQ(EndSignals::caught(), 0);
  // The refused 42 left caught() at 0, so the 21 below comes from Ctrl+Break alone; 128 + 21 is
  // the 149 of the test's name.
  EXPECT_TRUE(deliverConsoleEvent(CTRL_BREAK_EVENT));
  EXPECT_EQ(EndSignals::caught(), 21);
}

}  // namespace
}  // namespace graf::host
