#pragma once

// The window a run asks for by default, and what is said when none can be had: where
// standard input and output are a terminal, the run goes on in it instead.

#include <memory>
#include <string>

#include "app/launch/window_module_loader.h"
#include "host/sdl/window_module.h"

namespace graf::app {

struct WindowAttempt {
  std::unique_ptr<host::WindowBackEnd> window;
  // The loaded module, also when no window could be opened: it still has the sound device.
  host::WindowModule* module = nullptr;
  // Without a window, why not, as a phrase.
  std::string why_not;
};

// Loads the module and asks it for a window; nothing of the run is made without one.
WindowAttempt tryWindow(const host::WindowOptions& options);

// Whether standard input and output are both a terminal, where a run can show its screen.
bool terminalAtHand();

// The line for a run that wanted a window and got none (`in_terminal`: the hint names
// --terminal too).
std::string noWindowLine(const std::string& why_not, bool in_terminal);
// The line after a run that went on in the terminal instead, printed after its restore.
std::string ranInTerminalLine(const std::string& why_not);

}  // namespace graf::app
