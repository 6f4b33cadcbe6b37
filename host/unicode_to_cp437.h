#pragma once

// Typed text arrives from the host as Unicode; the keyboard delivers code page 437.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace graf::host {

// The code page 437 code of a printable character, or nothing when the code page has no
// form for it (control characters included: the keys that make them come as key events).
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// The code page 437 codes of a UTF-8 text, in order; characters without a form and
// malformed sequences are dropped.
std::string utf8ToCp437(std::string_view utf8);

// The other way, for text that leaves the program: code page 437 codes as UTF-8. Codes
// below 32 and 127 become U+0020 when `controls_as_blanks`, else they stay as they are.
std::string cp437ToUtf8(std::string_view codes, bool controls_as_blanks = true);

// Whether `text` is well-formed UTF-8.
bool isUtf8(std::string_view text);

}  // namespace graf::host
