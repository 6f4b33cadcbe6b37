#pragma once

// The 8x16 code page 437 font: 16 rows per character, row 0 at the top, bit 7 the
// leftmost pixel.

#include <array>
#include <cstdint>

namespace graf::console {

constexpr int kGlyphWidthPx = 8;
constexpr int kGlyphHeightPx = 16;

extern const std::array<std::array<std::uint8_t, 16>, 256> kFontCp437;

}  // namespace graf::console
