#pragma once

// Finds the window module for a run that wants a window or an SDL sound device. In a
// build with modules it is a shared library loaded now: beside the program (a build
// tree), else where the installation puts it relative to the program. Other builds have
// it linked in, or have no window at all.

#include <string>

#include "host/sdl/window_module.h"

namespace graf::app {

struct LoadedWindowModule {
  host::WindowModule* module = nullptr;
  // Without a module, why not, as a phrase for a line on standard error ("the window
  // module PATH could not be loaded: REASON").
  std::string failure;
};

// Loads the module once per call; a loaded module stays for the rest of the process,
// since SDL's threads may outlive every object of the run.
LoadedWindowModule loadWindowModule();

}  // namespace graf::app
