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

}  // namespace graf::host
