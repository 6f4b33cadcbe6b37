#include "host/terminal/cell_decomposition.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "host/text/cp437_unicode.h"

namespace graf::host {
namespace {

using Bits = CellDecomposer::Bits;

Bits operator~(const Bits& b) {
  return {~b.top, ~b.bottom};
}
Bits operator&(const Bits& a, const Bits& b) {
  return {a.top & b.top, a.bottom & b.bottom};
}
int count(const Bits& b) {
  return std::popcount(b.top) + std::popcount(b.bottom);
}

void setRow(Bits& bits, int row, std::uint8_t byte) {
  std::uint64_t& half = row < 8 ? bits.top : bits.bottom;
  half |= std::uint64_t{byte} << (8 * (7 - row % 8));
}

Bits fromRows(const std::array<std::uint8_t, 16>& rows) {
  Bits bits;
  for (int r = 0; r < 16; ++r) setRow(bits, r, rows[static_cast<std::size_t>(r)]);
  return bits;
}

struct Shape {
  Bits bits;  // the pixels drawn in the foreground
  char32_t ch;
  // Ties between shapes that miss as many pixels go to the lower rank: a horizontal edge,
  // then a vertical one, then a quadrant. Upper and lower forms, left and right, share a
  // rank, so that mirrored corners of a bar are drawn alike.
  int rank;
};

// The block elements a partly covered cell can be drawn with. Their complements are the
// same characters with the colours swapped, so the upper and right blocks need no entry.
std::vector<Shape> makeShapes(BlockElements blocks) {
  std::vector<Shape> shapes;
  if (blocks == BlockElements::kHalves) {
    std::array<std::uint8_t, 16> lower{}, left{};
    for (int r = 8; r < 16; ++r) lower[static_cast<std::size_t>(r)] = 0xFF;
    left.fill(0xF0);
    shapes.push_back({fromRows(lower), U'\u2584', 0});
    shapes.push_back({fromRows(left), U'\u258C', 1});
    return shapes;
  }
  for (int k = 1; k <= 7; ++k) {  // lower k eighths: 2 pixel rows a step
    std::array<std::uint8_t, 16> rows{};
    for (int r = 16 - 2 * k; r < 16; ++r) rows[static_cast<std::size_t>(r)] = 0xFF;
    shapes.push_back({fromRows(rows), static_cast<char32_t>(0x2580 + k), 0});
  }
  for (int k = 1; k <= 7; ++k) {  // left k eighths: 1 pixel column a step
    std::array<std::uint8_t, 16> rows{};
    rows.fill(static_cast<std::uint8_t>(0xFF00 >> k));
    shapes.push_back({fromRows(rows), static_cast<char32_t>(0x2590 - k), 1});
  }
  const auto quadrants = [](bool ul, bool ur, bool ll, bool lr, char32_t ch) {
    std::array<std::uint8_t, 16> rows{};
    for (int r = 0; r < 16; ++r) {
      const bool left = r < 8 ? ul : ll, right = r < 8 ? ur : lr;
      rows[static_cast<std::size_t>(r)] =
          static_cast<std::uint8_t>((left ? 0xF0 : 0) | (right ? 0x0F : 0));
    }
    return Shape{fromRows(rows), ch, 2};
  };
  shapes.push_back(quadrants(true, false, false, false, U'\u2598'));
  shapes.push_back(quadrants(false, true, false, false, U'\u259D'));
  shapes.push_back(quadrants(false, false, true, false, U'\u2596'));
  shapes.push_back(quadrants(false, false, false, true, U'\u2597'));
  shapes.push_back(quadrants(true, false, false, true, U'\u259A'));
  shapes.push_back(quadrants(false, true, true, false, U'\u259E'));
  return shapes;
}

const std::vector<Shape>& blockShapes(BlockElements blocks) {
  static const std::vector<Shape> eighths = makeShapes(BlockElements::kEighths);
  static const std::vector<Shape> halves = makeShapes(BlockElements::kHalves);
  static const std::vector<Shape> none;
  switch (blocks) {
    case BlockElements::kEighths:
      return eighths;
    case BlockElements::kHalves:
      return halves;
    case BlockElements::kCells:
      break;
  }
  return none;
}

std::uint8_t rowOf(const Bits& bits, int row) {
  const std::uint64_t half = row < 8 ? bits.top : bits.bottom;
  return static_cast<std::uint8_t>(half >> (8 * (7 - row % 8)));
}

// Whether the `lit` pixels (`lit_count` of them) are one rectangle whose edges, rounded
// to the cell's, take in the whole cell: each edge lies beyond the cell's middle, as the
// block elements' edges are rounded to their nearest eighth. An edge on the middle
// itself takes the cell in neither way round, so the corners of a bar stay mirror images.
bool rectangleOverMiddle(const Bits& lit, int lit_count) {
  int top = kCellHeightPx, bottom = -1;
  std::uint8_t columns = 0;
  for (int r = 0; r < kCellHeightPx; ++r) {
    const std::uint8_t row = rowOf(lit, r);
    if (row == 0) continue;
    top = std::min(top, r);
    bottom = r;
    columns |= row;
  }
  if (bottom < 0) return false;
  const int left = std::countl_zero(columns);
  const int right = kCellWidthPx - std::countr_zero(columns);  // one past
  const bool rectangle = lit_count == (right - left) * (bottom + 1 - top);
  return rectangle && 2 * left < kCellWidthPx && 2 * right > kCellWidthPx &&
         2 * top < kCellHeightPx && 2 * (bottom + 1) > kCellHeightPx;
}

// Code page 437's own block glyphs: with no block elements they are cells of colour too.
bool isBlockGlyph(std::uint8_t code) {
  return code >= 219 && code <= 223;
}

}  // namespace

CellDecomposer::CellDecomposer(const GlyphTable& font, BlockElements blocks)
    : font_(font), blocks_(blocks) {
  // Printable ASCII first, so that a shape shared with another code reads as ASCII; the
  // blank and the full block are found by their colours instead.
  for (int c = 32; c < 127; ++c) glyphs_.emplace(fromRows(font[static_cast<std::size_t>(c)]), c);
  for (int c = 0; c < 256; ++c) glyphs_.emplace(fromRows(font[static_cast<std::size_t>(c)]), c);
}

Cell CellDecomposer::cellAt(const Frame& frame, int row, int column) const {
  std::array<Bits, 16> masks{};
  std::array<int, 16> counts{};
  const bool under_cursor =
      hidden_cursor_ && hidden_cursor_->row == row + 1 && hidden_cursor_->column == column + 1;
  for (int r = 0; r < kCellHeightPx; ++r) {
    const std::uint8_t* px = frame.data() +
                             static_cast<std::size_t>((row * kCellHeightPx + r) * kFrameWidthPx) +
                             static_cast<std::size_t>(column * kCellWidthPx);
    const std::uint8_t painted =
        under_cursor ? font_[hidden_cursor_->glyph][static_cast<std::size_t>(r)] : 0;
    for (int x = 0; x < kCellWidthPx; ++x) {
      const bool lit = (painted & (0x80 >> x)) != 0;
      const int colour = (px[x] ^ (lit ? hidden_cursor_->colour : 0)) & 0x0F;
      setRow(masks[static_cast<std::size_t>(colour)], r, static_cast<std::uint8_t>(0x80 >> x));
      ++counts[static_cast<std::size_t>(colour)];
    }
  }
  std::array<std::uint8_t, 16> present{};
  std::size_t n = 0;
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (counts[c] != 0) present[n++] = c;
  }
  if (n == 1) return {U' ', present[0], present[0]};

  // The fewer pixels are the character's, the others its background; of two colours that
  // cover as much, the lower number is the background.
  std::sort(present.begin(), present.begin() + static_cast<std::ptrdiff_t>(n),
            [&](std::uint8_t a, std::uint8_t b) {
              return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
            });
  if (n == 2) {
    const std::uint8_t back = present[0], fore = present[1];
    const bool no_blocks = blocks_ == BlockElements::kCells;
    if (const auto it = glyphs_.find(masks[fore]);
        it != glyphs_.end() && !(no_blocks && isBlockGlyph(it->second))) {
      return {cp437ToUnicode(it->second), fore, back};
    }
    if (const auto it = glyphs_.find(masks[back]);
        it != glyphs_.end() && !(no_blocks && isBlockGlyph(it->second))) {
      return {cp437ToUnicode(it->second), back, fore};
    }
  }

  if (blocks_ == BlockElements::kCells) {
    // Whole cells: a bar's cell is the bar's where the bar's edges, rounded as the block
    // elements' are, take it in, so that a bar is a rectangle of cells, corners included.
    for (std::size_t i = 0; i < n; ++i) {
      if (rectangleOverMiddle(masks[present[i]], counts[present[i]])) {
        return {U' ', present[i], present[i]};
      }
    }
    return {U' ', present[0], present[0]};
  }

  // No glyph: the block element and the colour pair that miss the fewest pixels. A third
  // colour (text over a bar's edge) is a miss whichever pair is taken.
  // Ties are broken the same way at every corner and edge, whichever way round it lies:
  // the shape that leaves the cell's commonest colour more of the cell (a thin edge rather
  // than a thick one), then the lower rank. A blank wins every tie.
  Cell best{U' ', present[0], present[0]};
  int best_misses = kCellWidthPx * kCellHeightPx - counts[present[0]];
  int best_majority = kCellWidthPx * kCellHeightPx;
  int best_rank = -1;
  for (std::size_t b = 0; b < n; ++b) {
    for (std::size_t f = 0; f < n; ++f) {
      const std::uint8_t fore = present[f], back = present[b];
      if (f == b) continue;
      for (const Shape& shape : blockShapes(blocks_)) {
        const int misses = count(shape.bits & ~masks[fore]) + count(~shape.bits & ~masks[back]);
        const int lit = count(shape.bits);
        const int majority = f == 0 ? lit : b == 0 ? kCellWidthPx * kCellHeightPx - lit : 0;
        if (misses < best_misses ||
            (misses == best_misses &&
             (majority > best_majority || (majority == best_majority && shape.rank < best_rank)))) {
          best_misses = misses;
          best_majority = majority;
          best_rank = shape.rank;
          best = {shape.ch, fore, back};
        }
      }
    }
  }
  return best;
}

void CellDecomposer::decompose(const Frame& frame, CellGrid& cells) const {
  decomposeRows(frame, 0, kFrameHeightPx, cells);
}

void CellDecomposer::decomposeRows(const Frame& frame, int top_px, int end_px,
                                   CellGrid& cells) const {
  const int first = std::max(top_px, 0) / kCellHeightPx;
  const int last = (std::min(end_px, kFrameHeightPx) + kCellHeightPx - 1) / kCellHeightPx;
  for (int row = first; row < last; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      cells[static_cast<std::size_t>(row * kTextColumns + column)] = cellAt(frame, row, column);
    }
  }
}

}  // namespace graf::host
