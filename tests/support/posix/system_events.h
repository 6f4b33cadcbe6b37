#pragma once

// The ends a user gives a run, as a test gives them on a POSIX system: signals.

#include <poll.h>

#include <csignal>

#include "host/system/end_signals.h"

namespace graf::testing {

enum class End { kInterrupt, kTerminate, kHangUp };

// The dispositions a program started from a terminal has (a background job of a shell
// would have SIGINT ignored, which the program keeps).
inline void startAsFromATerminal() {
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
}

inline void giveEnd(End end) {
  std::raise(end == End::kInterrupt ? SIGINT : end == End::kTerminate ? SIGTERM : SIGHUP);
}

// Whether the end signals' wake is set (its descriptor readable).
inline bool wakeIsSet() {
  pollfd wake{host::EndSignals::wakeFd(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1;
}

}  // namespace graf::testing
