#pragma once

// The keystrokes a typed text gives, in every back end alike.

#include <optional>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace graf::host {

// The BIOS's empty extended code: no key the program knows, so the line editor refuses it
// with one beep, as it refuses every key it has no use for.
inline constexpr Keystroke kRefusedKey{0, 0};

// The keystroke of one typed character: its code page 437 code, or its base letter's where
// the code page lacks it (č types c); nothing for a control character (those come as key
// events) or a combining mark (its letter came before it); the refused key for anything
// else, so that a character cannot vanish without a sound.
std::optional<Keystroke> typedKey(char32_t ch);

// The keystrokes of a typed text, character by character; malformed UTF-8 is dropped.
std::vector<Keystroke> typedKeys(std::string_view utf8);

}  // namespace graf::host
