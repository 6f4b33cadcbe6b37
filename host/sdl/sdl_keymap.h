#pragma once

// SDL's key events as logical keys: pure mappings, no SDL state. The PC keyboard table
// itself is shared by every back end (host/keyboard/key_table.h).

#include <SDL_keyboard.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/keyboard/key_table.h"
#include "host/keyboard/logical_key.h"

namespace graf::host {

// Letters follow the layout's key symbol (so Alt+Z is the key marked Z on a German or
// Czech keyboard), else the letter at that place on a US keyboard; the digit row and
// punctuation go by their place, since a layout may put other characters there.
LogicalKey logicalKeyOf(const SDL_Keysym& keysym);

// Left Alt is Alt; right Alt is taken as AltGr, which types the layout's extra characters
// through text input.
Modifiers modifiersOf(Uint16 mod);

// A key-down event. Characters come through text input, so a key that only types one
// gives no keystroke here.
KeyPress mapKeyDown(const SDL_Keysym& keysym, bool repeat);

// The keystrokes of typed characters from the host's text input (typed_keys.h).
std::vector<Keystroke> mapTextInput(std::string_view utf8);

}  // namespace graf::host
