#pragma once

// Every code page 437 code as the Unicode character its glyph shows, so that a cell can be
// written as text. Control codes are their pictures (1 is U+263A, 27 is U+2190), never
// the control itself: nothing written to the terminal can act as a command.

#include <cstdint>
#include <string>

namespace graf::host {

char32_t cp437ToUnicode(std::uint8_t code);

// Appends the UTF-8 form of `ch`.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace graf::host
