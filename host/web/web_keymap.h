#pragma once

// The browser's key events as PC keystrokes: a KeyboardEvent's `code` names the key's
// place, its `key` the layout's character. Pure mappings, testable without a browser.

#include <string_view>

#include "host/keyboard/key_table.h"
#include "host/keyboard/logical_key.h"

namespace graf::host {

// Letters follow the layout's character where it is a Latin letter (so Alt+Z is the key
// marked Z), else the place; every other key goes by its place.
LogicalKey logicalKeyOf(std::string_view code, std::string_view key);

// One key-down. A key that types gives the layout's character (`key`) in code page 437,
// or nothing when the code page has no form for it.
KeyPress webKeyPress(std::string_view code, std::string_view key, Modifiers mods, bool repeat);

}  // namespace graf::host
