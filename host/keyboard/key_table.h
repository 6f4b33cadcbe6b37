#pragma once

// The PC keyboard table: what a key press gives as the BIOS keyboard services report it,
// shared by every back end that has a real keyboard.

#include <optional>

#include "host/host.h"
#include "host/keyboard/logical_key.h"

namespace graf::host {

// What one key press means to the program and to the host.
struct KeyPress {
  std::optional<Keystroke> key;  // for the type-ahead queue
  // The key types a character: `key` holds the character of a US keyboard. A back end
  // with text input takes the character from there instead, in the layout's form.
  bool typed = false;
  bool break_request = false;      // Ctrl+Break
  bool pause_press = false;        // Pause, Ctrl+NumLock
  bool echo_press = false;         // Ctrl+PrtSc
  bool snapshot = false;           // Print Screen without Ctrl
  bool toggle_fullscreen = false;  // Alt+Enter
  // The text that the host may send for this press must not arrive as well
  // (Alt+A must give only its extended key, not also an "a").
  bool swallow_text = false;
};

// `repeat` is the host's auto-repeat: keys repeat, host actions and flags do not. Only the
// extended keys that the console accepts come out; any other combination gives no key.
KeyPress pcKeyPress(LogicalKey key, Modifiers mods, bool repeat);

}  // namespace graf::host
