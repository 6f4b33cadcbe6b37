#pragma once

// The back ends of the system graf is built for, each run to the end: one launcher file
// per system defines them (launch_posix.cpp, launch_windows.cpp), chosen by the build.

#include "app/launch/host_options.h"
#include "app/launch/start_place.h"

namespace graf::app {

// The screen in the terminal or console graf was started from.
int runTerminal(const HostOptions& options, const Start& start);
// A window of its own, or what serves when none can be had.
int runWindow(const HostOptions& options, const Start& start);

}  // namespace graf::app
