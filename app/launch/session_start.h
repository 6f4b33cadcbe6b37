#pragma once

// What --record, --replay and --gif need before the run: the log read, and a build that
// can write the picture.

#include <iosfwd>
#include <string>

#include "app/launch/host_options.h"
#include "host/headless/headless_host.h"
#include "host/session/session_host.h"

namespace graf::app {

// Fills `session` from the options; 0, or the status to end with once `errors` has the
// line that says why (2 for --gif in a build without GIF pictures, 1 for a log that
// cannot be read).
int prepareSession(const HostOptions& options, const std::string& graf_version,
                   host::SessionOptions& session, std::ostream& errors);

// The virtual clock a replay jumps on, where the back end has one.
inline host::VirtualClock* virtualClockOf(host::HeadlessHost& headless) {
  return &headless.clock();
}
template <typename BackEnd>
host::VirtualClock* virtualClockOf(BackEnd&) {
  return nullptr;
}

}  // namespace graf::app
