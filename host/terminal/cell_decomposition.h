#pragma once

// The frame read back as the 80x30 text cells of the screen: a cell whose pixels are a
// glyph of the font in one colour over another is that character, anything else (a bar's
// edge, a bar under text) is the Unicode block element that comes closest, in the two
// colours that fit best.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "host/host.h"
#include "host/text/font.h"
#include "host/text/text_grid.h"

namespace graf::host {

struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = 0;  // colour numbers 0..15; a blank's fg is its bg
  std::uint8_t bg = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using CellGrid = std::array<Cell, kTextColumns * kTextRows>;

// The block elements a bar's edge may be drawn with: all of the eighths and quadrants,
// only the half blocks of code page 437 (the Linux console's fonts stop there, and they
// tile in fonts whose eighths leave gaps), or none: whole cells (for ASCII, and for fonts
// without block elements), a bar's where its edges rounded to the cell's take the cell in,
// else in the colour that covers most of it.
enum class BlockElements { kEighths, kHalves, kCells };

class CellDecomposer {
 public:
  // `font` must outlive the decomposer.
  explicit CellDecomposer(const GlyphTable& font, BlockElements blocks = BlockElements::kEighths);

  void setBlocks(BlockElements blocks) { blocks_ = blocks; }
  // The cell of a painted cursor is read as it would be without it (the terminal shows
  // its own cursor there); nothing: every cell as painted.
  void setHiddenCursor(std::optional<TextCursor> cursor) { hidden_cursor_ = cursor; }
  BlockElements blocks() const { return blocks_; }

  // The cell at `row` 0..29, `column` 0..79.
  Cell cellAt(const Frame& frame, int row, int column) const;
  void decompose(const Frame& frame, CellGrid& cells) const;
  // Only the cell rows that hold one of the pixel rows [top_px, end_px).
  void decomposeRows(const Frame& frame, int top_px, int end_px, CellGrid& cells) const;

  // The 128 pixels of a cell, one bit each, row 0 in the top byte of `top`.
  struct Bits {
    std::uint64_t top = 0, bottom = 0;
    friend bool operator==(const Bits&, const Bits&) = default;
  };

 private:
  struct BitsHash {
    std::size_t operator()(const Bits& b) const noexcept {
      return std::hash<std::uint64_t>{}(b.top * 0x9E3779B97F4A7C15ull ^ b.bottom);
    }
  };
  const GlyphTable& font_;
  std::unordered_map<Bits, std::uint8_t, BitsHash> glyphs_;
  BlockElements blocks_;
  std::optional<TextCursor> hidden_cursor_;
};

}  // namespace graf::host
