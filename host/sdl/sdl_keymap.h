#pragma once

// The PC keyboard as the host's key events give it: pure mappings, no SDL state.

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace graf::host {

// What one key press means to the program and to the window.
struct KeyPress {
  std::optional<Keystroke> key;    // for the type-ahead queue
  bool break_request = false;      // Ctrl+Break
  bool pause_press = false;        // Pause, Ctrl+NumLock
  bool echo_press = false;         // Ctrl+PrtSc
  bool snapshot = false;           // Print Screen without Ctrl
  bool toggle_fullscreen = false;  // Alt+Enter
  // The text event that the host may send for this press must not arrive as well
  // (Alt+A must give only its extended key, not also an "a").
  bool swallow_text = false;
};

// Left Alt is Alt; right Alt is taken as AltGr, which types the layout's extra characters
// through text input. `repeat` is the host's auto-repeat: keys repeat, window actions and
// flags do not.
KeyPress mapKeyDown(const SDL_Keysym& keysym, bool repeat);

// Typed characters from the host's text input, in code page 437.
std::string mapTextInput(std::string_view utf8);

}  // namespace graf::host
