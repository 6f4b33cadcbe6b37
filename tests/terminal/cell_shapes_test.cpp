// The characters small synthetic cells become, exactly, in each set of block elements:
// bars of every eighth, both diagonals, stray pixels, a bar's edge under text, corners
// the same way round at every corner, and the rows a partial change redraws.

#include <gtest/gtest.h>

#include <array>

#include "host/terminal/cell_decomposition.h"
#include "host/text/font.h"

namespace graf::host {
namespace {

using Pattern = std::array<std::string, 16>;
constexpr int kRow = 5, kColumn = 10;  // where the cell under test lies

std::uint8_t colourOf(char c) {
  switch (c) {
    case 'g':
      return 2;
    case 'r':
      return 4;
    case 'w':
      return 15;
    default:
      return 0;
  }
}

Frame frameWith(const Pattern& p) {
  Frame frame{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      frame[static_cast<std::size_t>((kRow * 16 + y) * 640 + kColumn * 8 + x)] =
          colourOf(p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    }
  return frame;
}

// A cell of `fill` with the pixels where `lit(x, y)` in `bar`.
template <typename Lit>
Pattern shape(char bar, char fill, Lit lit) {
  Pattern p;
  for (int y = 0; y < 16; ++y) {
    p[static_cast<std::size_t>(y)] = std::string(8, fill);
    for (int x = 0; x < 8; ++x)
      if (lit(x, y)) p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = bar;
  }
  return p;
}

struct Case {
  std::string name;
  Pattern cell;
  Cell expected;
};

void expectCells(BlockElements blocks, const std::vector<Case>& cases) {
  const CellDecomposer decomposer(kFontCp437, blocks);
  for (const Case& c : cases) {
    const Cell got = decomposer.cellAt(frameWith(c.cell), kRow, kColumn);
    EXPECT_EQ(got, c.expected) << c.name << ": U+" << std::hex << static_cast<std::uint32_t>(got.ch)
                               << std::dec << " fg " << int{got.fg} << " bg " << int{got.bg};
  }
}

std::vector<Case> barsOfEveryEighth() {
  std::vector<Case> cases;
  for (int k = 1; k <= 7; ++k) {
    const auto n = std::to_string(k);
    cases.push_back({"lower " + n + "/8",
                     shape('g', '.', [k](int, int y) { return y >= 16 - 2 * k; }),
                     {static_cast<char32_t>(0x2580 + k), 2, 0}});
    // An upper block is the lower one of the rest, the colours swapped.
    cases.push_back(
        {"upper " + n + "/8", shape('g', '.', [k](int, int y) { return y < 2 * k; }),
         // the upper half is code page 437's own
         k == 4 ? Cell{U'▀', 2, 0} : Cell{static_cast<char32_t>(0x2580 + 8 - k), 0, 2}});
    cases.push_back({"left " + n + "/8",
                     shape('g', '.', [k](int x, int) { return x < k; }),
                     {static_cast<char32_t>(0x2590 - k), 2, 0}});
    cases.push_back(
        {"right " + n + "/8", shape('g', '.', [k](int x, int) { return x >= 8 - k; }),
         k == 4 ? Cell{U'▐', 2, 0} : Cell{static_cast<char32_t>(0x2590 - (8 - k)), 0, 2}});
  }
  return cases;
}

TEST(CellShapes, EighthsAndQuadrants) {
  std::vector<Case> cases = barsOfEveryEighth();
  const auto quadrant = [](bool top, bool left) {
    return [=](int x, int y) { return (y < 8) == top && (x < 4) == left; };
  };
  cases.push_back({"upper left quadrant", shape('g', '.', quadrant(true, true)), {U'▘', 2, 0}});
  cases.push_back({"upper right quadrant", shape('g', '.', quadrant(true, false)), {U'▝', 2, 0}});
  cases.push_back({"lower left quadrant", shape('g', '.', quadrant(false, true)), {U'▖', 2, 0}});
  cases.push_back({"lower right quadrant", shape('g', '.', quadrant(false, false)), {U'▗', 2, 0}});
  cases.push_back({"diagonal from the upper left",
                   shape('g', '.', [](int x, int y) { return (y < 8) == (x < 4); }),
                   {U'▚', 2, 0}});
  cases.push_back({"diagonal from the upper right",
                   shape('g', '.', [](int x, int y) { return (y < 8) != (x < 4); }),
                   {U'▞', 2, 0}});
  // A few stray pixels are no edge: no thin block for them, and no inverse glyph.
  cases.push_back(
      {"stray pixels on black",
       shape('g', '.', [](int x, int y) { return (x == 1 && y == 3) || (x == 6 && y == 12); }),
       {U' ', 0, 0}});
  cases.push_back({"stray black pixels on a bar",
                   shape('.', 'g',
                         [](int x, int y) {
                           return (x == 2 && y == 2) || (x == 5 && y == 9) || (x == 7 && y == 15);
                         }),
                   {U' ', 2, 2}});
  // Rows 3..15 of a bar: between 6/8 and 7/8 the thinner edge, at the bottom as at the top.
  cases.push_back({"13 rows up from the bottom",
                   shape('g', '.', [](int, int y) { return y >= 3; }),
                   {U'▇', 2, 0}});
  cases.push_back({"13 rows down from the top",
                   shape('g', '.', [](int, int y) { return y < 13; }),
                   {U'▁', 0, 2}});
  expectCells(BlockElements::kEighths, cases);
}

TEST(CellShapes, TextOverABarsEdgeKeepsTheEdge) {
  // An 'A' in white over a cell whose lower half is a bar: three colours, and no glyph of
  // two of them shows all three; the edge stays where it is.
  const auto& a = kFontCp437['A'];
  Pattern p = shape('g', '.', [](int, int y) { return y >= 8; });
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if ((a[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0)
        p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'w';
  expectCells(BlockElements::kEighths, {{"A over a lower half", p, {U'▄', 2, 0}}});
  // Over one colour it is the letter itself.
  Pattern plain = shape('g', 'g', [](int, int) { return false; });
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if ((a[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0)
        plain[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'w';
  for (const BlockElements blocks :
       {BlockElements::kEighths, BlockElements::kHalves, BlockElements::kCells}) {
    expectCells(blocks, {{"A on a bar", plain, {U'A', 15, 2}}});
  }
}

TEST(CellShapes, TiesBetweenShapesGoToTheLowerRank) {
  // Shapes that miss as many pixels and leave the commonest colour as much: a horizontal
  // edge before a vertical one before a quadrant, and of one rank the first.
  expectCells(
      BlockElements::kEighths,
      {
          {"a vertical edge before a quadrant",
           shape('g', '.', [](int x, int y) { return (x < 2 && y < 8) || (x < 4 && y >= 8); }),
           {U'\u258E', 2, 0}},
          {"the first of two diagonals",
           shape('g', '.', [](int x, int y) { return (x < 3 && y < 6) || (x >= 4 && y >= 8); }),
           {U'\u259A', 2, 0}},
          {"a horizontal edge before a quadrant",
           shape('g', '.', [](int x, int y) { return (x < 4 && y < 4) || (x >= 4 && y < 8); }),
           {U'\u2586', 0, 2}},
      });
}

TEST(CellShapes, HalvesOnly) {
  expectCells(
      BlockElements::kHalves,
      {
          {"lower half", shape('g', '.', [](int, int y) { return y >= 8; }), {U'▄', 2, 0}},
          {"upper half", shape('g', '.', [](int, int y) { return y < 8; }), {U'▀', 2, 0}},
          {"left half", shape('g', '.', [](int x, int) { return x < 4; }), {U'▌', 2, 0}},
          {"right half", shape('g', '.', [](int x, int) { return x >= 4; }), {U'▐', 2, 0}},
          {"upper 6 rows", shape('g', '.', [](int, int y) { return y < 6; }), {U'▄', 0, 2}},
          // As far from a half block as from a whole cell: the whole cell.
          {"lower 12 rows", shape('g', '.', [](int, int y) { return y >= 4; }), {U' ', 2, 2}},
          {"left 6 columns", shape('g', '.', [](int x, int) { return x < 6; }), {U' ', 2, 2}},
          {"lower 10 rows", shape('g', '.', [](int, int y) { return y >= 6; }), {U'▄', 2, 0}},
          {"left 3 columns", shape('g', '.', [](int x, int) { return x < 3; }), {U'▌', 2, 0}},
          {"a quadrant is a blank",
           shape('g', '.', [](int x, int y) { return x < 4 && y < 8; }),
           {U' ', 0, 0}},
      });
}

TEST(CellShapes, WholeCellsInTheColourThatCoversMost) {
  expectCells(
      BlockElements::kCells,
      {
          {"lower 10 rows", shape('g', '.', [](int, int y) { return y >= 6; }), {U' ', 2, 2}},
          {"lower 6 rows", shape('g', '.', [](int, int y) { return y >= 10; }), {U' ', 0, 0}},
          {"left 5 columns", shape('r', '.', [](int x, int) { return x < 5; }), {U' ', 4, 4}},
          // Code page 437's own half blocks are shapes too, not text; an edge on the
          // cell's middle takes it in neither way round.
          {"a lower half and a row",
           shape('g', '.', [](int, int y) { return y >= 7; }),
           {U' ', 2, 2}},
          {"a lower half", shape('g', '.', [](int, int y) { return y >= 8; }), {U' ', 0, 0}},
          {"an upper half", shape('g', '.', [](int, int y) { return y < 8; }), {U' ', 0, 0}},
          {"a left half", shape('g', '.', [](int x, int) { return x < 4; }), {U' ', 0, 0}},
          {"a right half", shape('g', '.', [](int x, int) { return x >= 4; }), {U' ', 0, 0}},
          // A bar's corner is the bar's where both its edges take the cell in, though the
          // bar covers less of it than the background does.
          {"a corner of 5x10",
           shape('g', '.', [](int x, int y) { return x >= 3 && y < 10; }),
           {U' ', 2, 2}},
          {"a corner of 4x10",
           shape('g', '.', [](int x, int y) { return x >= 4 && y < 10; }),
           {U' ', 0, 0}},
          {"a corner of 5x8",
           shape('g', '.', [](int x, int y) { return x < 5 && y >= 8; }),
           {U' ', 0, 0}},
          // Not a rectangle: the colour that covers most.
          {"a diagonal",
           shape('g', '.', [](int x, int y) { return x < 4 ? y < 8 : y >= 8; }),
           {U' ', 0, 0}},
          {"text over a bar",
           shape('w', 'g', [](int x, int y) { return x == 2 && y > 3; }),
           {U' ', 2, 2}},
      });
}

// What a cell shows, pixel by pixel: a blank, or one of the block elements.
int shown(const Cell& cell, int x, int y) {
  const char32_t c = cell.ch;
  bool lit = false;
  if (c >= 0x2581 && c <= 0x2588) lit = y >= 16 - 2 * static_cast<int>(c - 0x2580);
  if (c >= 0x2589 && c <= 0x258F) lit = x < static_cast<int>(0x2590 - c);
  if (c == U'▌') lit = x < 4;
  const bool up = y < 8, left = x < 4;
  if (c == U'▘') lit = up && left;
  if (c == U'▝') lit = up && !left;
  if (c == U'▖') lit = !up && left;
  if (c == U'▗') lit = !up && !left;
  if (c == U'▚') lit = up == left;
  if (c == U'▞') lit = up != left;
  return lit ? cell.fg : cell.bg;
}

TEST(CellShapes, EveryCornerOfABarFollowsTheSameRule) {
  // A bar's corner covers w x h pixels at one corner of the cell; the four corners of
  // every size must show mirror images of one another.
  for (const BlockElements blocks : {BlockElements::kEighths, BlockElements::kHalves}) {
    const CellDecomposer decomposer(kFontCp437, blocks);
    for (int w = 1; w <= 7; ++w) {
      for (int h = 1; h <= 15; ++h) {
        std::array<Cell, 4> cells;
        for (int corner = 0; corner < 4; ++corner) {
          const bool right = corner & 1, bottom = corner & 2;
          cells[static_cast<std::size_t>(corner)] =
              decomposer.cellAt(frameWith(shape('g', '.',
                                                [&](int x, int y) {
                                                  return (right ? x >= 8 - w : x < w) &&
                                                         (bottom ? y >= 16 - h : y < h);
                                                })),
                                kRow, kColumn);
        }
        for (int corner = 1; corner < 4; ++corner) {
          const bool right = corner & 1, bottom = corner & 2;
          for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
              ASSERT_EQ(shown(cells[static_cast<std::size_t>(corner)], right ? 7 - x : x,
                              bottom ? 15 - y : y),
                        shown(cells[0], x, y))
                  << "blocks " << static_cast<int>(blocks) << ", corner " << corner << " of " << w
                  << "x" << h << ": U+" << std::hex
                  << static_cast<std::uint32_t>(cells[static_cast<std::size_t>(corner)].ch)
                  << " against U+" << static_cast<std::uint32_t>(cells[0].ch);
            }
        }
      }
    }
  }
}

TEST(CellShapes, ACursorTheTerminalShowsItselfIsReadAwayFromItsCell) {
  // 'a' in white with the insert mode's cursor painted over it, as the editor paints it.
  const auto& a = kFontCp437['a'];
  const auto& half = kFontCp437[220];
  Pattern p = shape('w', '.', [&](int x, int y) {
    const bool letter = (a[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
    const bool cursor = (half[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
    return letter != cursor;
  });
  CellDecomposer decomposer(kFontCp437);
  EXPECT_NE(decomposer.cellAt(frameWith(p), kRow, kColumn).ch, U'a');
  decomposer.setHiddenCursor(TextCursor{kRow + 1, kColumn + 1, 220, 15, true});
  EXPECT_EQ(decomposer.cellAt(frameWith(p), kRow, kColumn), (Cell{U'a', 15, 0}));
  // Only in its own cell.
  EXPECT_EQ(decomposer.cellAt(frameWith(p), kRow, kColumn + 1), (Cell{U' ', 0, 0}));
}

TEST(CellShapes, AChangeEndingInsideACellRowRedrawsThatRow) {
  const CellDecomposer decomposer(kFontCp437);
  Frame frame{};
  CellGrid cells{};
  decomposer.decompose(frame, cells);
  // Pixel row 20 lies in cell row 1; so does 31, the last of it.
  for (const int y : {16, 20, 31}) {
    Frame changed{};
    for (int p = 16 * 640; p < 32 * 640; ++p) changed[static_cast<std::size_t>(p)] = 15;
    CellGrid redrawn = cells;
    decomposer.decomposeRows(changed, y, y + 1, redrawn);
    EXPECT_NE(redrawn[80 + 5], cells[80 + 5]) << "pixel row " << y;
    EXPECT_EQ(redrawn[5], cells[5]) << "pixel row " << y;
  }
}

}  // namespace
}  // namespace graf::host
