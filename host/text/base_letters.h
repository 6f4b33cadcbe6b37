#pragma once

// The Latin letters with diacritics, each with the plain letter it is written on: where
// code page 437 has no form for a letter (č, ě, š, ř, ž, ý, ů, ...), it is typed as its
// base letter rather than lost.

#include <optional>

namespace graf::host {

// The ASCII base letter of `ch`, where `ch` is a Latin letter with a diacritic (or a
// stroke: ł, đ, ø).
std::optional<char> baseLetterOf(char32_t ch);

// Whether `ch` is a combining diacritical mark, which decomposed text types after the
// letter it belongs to.
constexpr bool isCombiningMark(char32_t ch) {
  return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) ||
         (ch >= 0x1DC0 && ch <= 0x1DFF) || (ch >= 0x20D0 && ch <= 0x20FF) ||
         (ch >= 0xFE20 && ch <= 0xFE2F);
}

}  // namespace graf::host
