#pragma once

// A decoded terminal key as the program meets it: the PC keystroke from the shared
// keyboard table, typed text in code page 437, and the stand-ins for the keys a terminal
// cannot send: F12 for Ctrl+Break, Ctrl+S for Pause and Ctrl+P for Ctrl+PrtSc (the last
// two are the old system's own keys for them). Ctrl+Z suspends, as in any terminal.

#include <optional>

#include "host/host.h"
#include "host/terminal/key_decoder.h"

namespace graf::host {

struct TerminalKeyPress {
  std::optional<Keystroke> key;
  bool break_request = false;
  bool pause_press = false;
  bool echo_press = false;
  bool snapshot = false;
  bool suspend = false;
};

// `in` is a key or a text item; anything else gives nothing.
TerminalKeyPress terminalKeyPress(const TerminalInput& in);

}  // namespace graf::host
