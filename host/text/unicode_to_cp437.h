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

// The code a typed character gives: its own, or its base letter's where the code page
// lacks the letter with its diacritic (č types c); nothing where it has neither.
std::optional<std::uint8_t> typedCp437(char32_t ch);

// A typed or pasted text's codes, as typedCp437 gives them; the rest is dropped.
std::string utf8ToTypedCp437(std::string_view utf8);

// The characters of a UTF-8 text, malformed sequences dropped.
std::u32string utf8CodePoints(std::string_view utf8);

// The other way, for text that leaves the program: code page 437 codes as UTF-8, each as
// the character its glyph shows (code 1 is U+263A, code 0 a blank).
std::string cp437ToUtf8(std::string_view codes);

// Whether `text` is well-formed UTF-8.
bool isUtf8(std::string_view text);

}  // namespace graf::host
