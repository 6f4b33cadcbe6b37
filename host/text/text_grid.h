#pragma once

// The text screen laid over the 640x480 frame: 80 columns by 30 rows of 8x16 cells. The
// console draws into it, the terminal shows it as cells, the clipboard and the tests read
// it back; all of them take the grid from here.

#include <array>
#include <cstddef>
#include <cstdint>

#include "host/host.h"

namespace graf::host {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 30;
constexpr int kCellWidthPx = 8;
constexpr int kCellHeightPx = 16;
static_assert(kTextColumns * kCellWidthPx == kFrameWidthPx);
static_assert(kTextRows * kCellHeightPx == kFrameHeightPx);

// One cell's pixels as 16 rows of 8 bits, row 0 at the top, bit 7 the leftmost pixel:
// the form of a glyph of the font.
using GlyphRows = std::array<std::uint8_t, kCellHeightPx>;

// The frame index of the top-left pixel of cell (row, column), both 1-based.
constexpr std::size_t cellOrigin(int row, int column) {
  return static_cast<std::size_t>(((row - 1) * kCellHeightPx) * kFrameWidthPx +
                                  (column - 1) * kCellWidthPx);
}

// Which pixels of cell (row, column) are not colour 0: how a glyph drawn there reads back.
inline GlyphRows litPixels(const Frame& frame, int row, int column) {
  GlyphRows bits{};
  const std::size_t origin = cellOrigin(row, column);
  for (int y = 0; y < kCellHeightPx; ++y) {
    for (int x = 0; x < kCellWidthPx; ++x) {
      const std::size_t at = origin + static_cast<std::size_t>(y * kFrameWidthPx + x);
      if (frame[at] != 0) bits[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return bits;
}

}  // namespace graf::host
