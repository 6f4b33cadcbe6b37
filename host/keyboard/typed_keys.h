#pragma once

// The keystrokes a typed text gives, in every back end alike.

#include <optional>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace graf::host {

// What stands for a character no key of the PC could type: the null character's keystroke
// (Ctrl+2, extended code 3). The line editor refuses it with one beep, as it refuses every
// key it has no use for, and elsewhere it is a key like any other.
inline constexpr Keystroke kRefusedKey{0, 3};

// The keystroke of one typed character: its code page 437 code, or its base letter's where
// the code page lacks it (č types c); nothing for a control character (those come as key
// events) or a combining mark (its letter came before it); the refused key for anything
// else, so that a character cannot vanish without a sound.
std::optional<Keystroke> typedKey(char32_t ch);

// The keystrokes of a typed text, character by character; malformed UTF-8 is dropped.
std::vector<Keystroke> typedKeys(std::string_view utf8);

}  // namespace graf::host
