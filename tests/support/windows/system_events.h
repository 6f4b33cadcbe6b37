#pragma once

// The ends a user gives a run, as a test gives them on Windows: the console's events, as
// its handler gets them.

#include <windows.h>

#include "host/system/end_signals.h"
#include "host/system/windows/console_end_events.h"

namespace graf::testing {

enum class End { kInterrupt, kTerminate, kHangUp };

inline void startAsFromATerminal() {}

inline void giveEnd(End end) {
  host::deliverConsoleEvent(end == End::kInterrupt   ? CTRL_C_EVENT
                            : end == End::kTerminate ? CTRL_SHUTDOWN_EVENT
                                                     : CTRL_CLOSE_EVENT);
}

// Whether the end signals' wake is set (its event signalled).
inline bool wakeIsSet() {
  return WaitForSingleObject(host::EndSignals::wakeEvent(), 0) == WAIT_OBJECT_0;
}

}  // namespace graf::testing
