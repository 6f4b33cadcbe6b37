/*
 * Checks how CellDecomposer turns a 640 by 480 frame into 80 by 30 character cells with two
 * colours each. The frames come from running the whole program headless: scripted keys go in, and
 * the frame is copied when the program next waits. Two helpers work independently of the
 * decomposer: exactGlyph reads a cell's pixels against the font, and drawn turns a decomposed cell
 * back into pixels. The tests compare the two sides for the default block elements, for whole
 * cells and for half blocks, and check the code page table that both rely on.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "host/terminal/cell_decomposition.h"
#include "host/text/cp437_unicode.h"
#include "host/text/font.h"
#include "support/program_run.h"

namespace graf {
namespace {

using host::Cell;
using host::Frame;

// Joins the answers in the order they are typed, each ended by Enter: count 3 with texts jedna,
// dva, tri and values 10, 20, 5 gives x1, 3, jedna, dva, tri, 10, 20, 5. The count is not compared
// with the lists, so callers must pass that many of each.
std::string newGraphKeys(int count, const std::vector<std::string>& texts,
                         const std::vector<std::string>& values) {
  std::string keys = "x1\r" + std::to_string(count) + "\r";
  for (const auto& t : texts) keys += t + "\r";
  for (const auto& v : values) keys += v + "\r";
  return keys;
}

// The frame at the chart's wait for a key.
Frame chartFrame(const std::string& keys) {
  testing::ProgramRun r;
  Frame frame{};
  // The second step runs only once the typed keys are used up and the program waits again. The
  // frame is copied before the window closes, and run() returns while the captured locals still
  // exist.
  r.thenType(keys).thenDo([&](auto& k) {
    frame = r.h.screen().frame();
    k.closeWindow();
  });
  r.run();
  return frame;
}

// Gives -1 outside the frame, so a neighbour beyond the screen's edge matches no colour instead of
// reading out of bounds.
int at(const Frame& f, int x, int y) {
  if (x < 0 || x >= 640 || y < 0 || y >= 480) return -1;
  return f[static_cast<std::size_t>(y * 640 + x)];
}

// What the cell's character shows, pixel by pixel, in its two colours.
int drawn(const Cell& cell, const host::GlyphTable& font, int x, int y) {
  // Code page characters are drawn from the font itself; the formulas below serve only block
  // elements the code page lacks.
  for (int code = 0; code < 256; ++code) {
    if (host::cp437ToUnicode(static_cast<std::uint8_t>(code)) == cell.ch) {
      // The top bit of a font row is its leftmost pixel.
      const bool lit =
          (font[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      return lit ? cell.fg : cell.bg;
    }
  }
  const char32_t c = cell.ch;
  // A character that none of these lines knows stays unlit and shows as plain background.
  bool lit = false;
  // Lower blocks grow by an eighth of the cell, two pixel rows: U+2583 is three eighths and lights
  // y from 10 to 15.
  if (c >= 0x2581 && c <= 0x2587) lit = y >= 16 - 2 * static_cast<int>(c - 0x2580);
  // Left blocks shrink as the code rises: U+2589 lights seven columns, U+258F only the first.
  if (c >= 0x2589 && c <= 0x258F) lit = x < static_cast<int>(0x2590 - c);
  const bool up = y < 8, left = x < 4;
  if (c == 0x2598) lit = up && left;
  if (c == 0x259D) lit = up && !left;
  if (c == 0x2596) lit = !up && left;
  if (c == 0x2597) lit = !up && !left;
  // The two diagonal pairs: upper left with lower right, then upper right with lower left.
  if (c == 0x259A) lit = up == left;
  if (c == 0x259E) lit = up != left;
  return lit ? cell.fg : cell.bg;
}

// A glyph of the font in one colour over another, as the test reads the screen.
std::optional<std::uint8_t> exactGlyph(const Frame& f, const host::GlyphTable& font, int row,
                                       int column, int& fg, int& bg) {
  std::map<int, int> colours;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) ++colours[at(f, column * 8 + x, row * 16 + y)];
  // A cell of one colour is refused too, so blanks and the insides of bars do not count as text.
  if (colours.size() != 2) return std::nullopt;
  // Either colour may be the foreground, so both are tried, the lower number first; the first
  // glyph that fits every pixel wins.
  for (const auto& [fore, n] : colours) {
    for (int code = 0; code < 256; ++code) {
      bool same = true;
      for (int y = 0; y < 16 && same; ++y)
        for (int x = 0; x < 8 && same; ++x) {
          const bool lit = (font[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)] &
                            (0x80 >> x)) != 0;
          same = lit == (at(f, column * 8 + x, row * 16 + y) == fore);
        }
      if (same) {
        fg = fore;
        bg = colours.begin()->first == fore ? colours.rbegin()->first : colours.begin()->first;
        return static_cast<std::uint8_t>(code);
      }
    }
  }
  return std::nullopt;
}

// Every cell of a chart: a text cell is its exact character and colours; in any other cell
// a pixel drawn in the wrong colour lies within one pixel across or two down of a pixel of
// the colour it was drawn in (a bar's edge is off by that much at most), except where two
// edges meet in the cell.
void expectCellsMatch(const Frame& frame, const std::string& name) {
  // The ASSERT macros leave only this function, so after a failure the caller still goes on to its
  // next chart.
  const host::CellDecomposer cells(host::kFontCp437);
  int text_cells = 0, edge_cells = 0;
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 80; ++column) {
      const Cell cell = cells.cellAt(frame, row, column);
      const std::string where =
          name + " row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
      int fg = 0, bg = 0;
      if (const auto code = exactGlyph(frame, host::kFontCp437, row, column, fg, bg)) {
        ++text_cells;
        // A half block is the same picture either way round; any other glyph is one
        // character in one colour over the other.
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 8; ++x)
            ASSERT_EQ(drawn(cell, host::kFontCp437, x, y), at(frame, column * 8 + x, row * 16 + y))
                << where << " pixel " << x << "," << y;
        // For 221 and 222, the left and right halves, exactGlyph may have named the two colours
        // the other way round from the decomposer.
        if (*code != 221 && *code != 222) {
          ASSERT_EQ(cell.ch, host::cp437ToUnicode(*code)) << where;
          ASSERT_EQ(cell.fg, fg) << where;
          ASSERT_EQ(cell.bg, bg) << where;
        }
        continue;
      }
      // rows_alike holds when each pixel equals the top one of its column, as with an upright
      // edge; columns_alike is the same for a level edge. A cell of one colour satisfies both and
      // is checked as well.
      bool rows_alike = true, columns_alike = true;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const int p = at(frame, column * 8 + x, row * 16 + y);
          rows_alike = rows_alike && p == at(frame, column * 8 + x, row * 16);
          columns_alike = columns_alike && p == at(frame, column * 8, row * 16 + y);
        }
      if (!rows_alike && !columns_alike) continue;  // a corner
      ++edge_cells;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const int px = column * 8 + x, py = row * 16 + y;
          const int shown = drawn(cell, host::kFontCp437, x, y);
          if (shown == at(frame, px, py)) continue;
          // The distances are one step of the eighth blocks: one pixel across, two down.
          // Neighbours are looked up in the whole frame, so the matching pixel may lie in the next
          // cell.
          const bool near = at(frame, px - 1, py) == shown || at(frame, px + 1, py) == shown ||
                            at(frame, px, py - 1) == shown || at(frame, px, py + 1) == shown ||
                            at(frame, px, py - 2) == shown || at(frame, px, py + 2) == shown;
          ASSERT_TRUE(near) << where << " pixel " << x << "," << y;
        }
    }
  }
  // The all-zero frame that chartFrame returns if its second step never runs holds no text, so it
  // fails here.
  EXPECT_GT(text_cells, 0) << name;
  EXPECT_GT(edge_cells, 0) << name;
}

TEST(TerminalCells, ChartsDecomposeIntoExactTextAndCloseBlocks) {
  std::vector<std::string> t52(52, "label"), v52;
  for (int i = 1; i <= 52; ++i) v52.push_back(std::to_string(i));
  std::vector<std::string> t10(10, "x"), v10(10, "1");
  v10[9] = "-0.1234567";
  const struct {
    std::string name;
    std::string keys;
  } cases[] = {
      {"worked example", newGraphKeys(3, {"jedna", "dva", "tri"}, {"10", "20", "5"})},
      {"52 columns", newGraphKeys(52, t52, v52)},
      {"10 columns that scroll", newGraphKeys(10, t10, v10)},
  };
  for (const auto& c : cases) expectCellsMatch(chartFrame(c.keys), c.name);
}

TEST(TerminalCells, WorkedExampleReadsAsText) {
  const Frame frame = chartFrame(newGraphKeys(3, {"jedna", "dva", "tri"}, {"10", "20", "5"}));
  const host::CellDecomposer cells(host::kFontCp437);
  const auto rowText = [&](int row) {
    std::string text;
    for (int column = 0; column < 80; ++column) {
      const Cell cell = cells.cellAt(frame, row, column);
      host::appendUtf8(text, cell.ch);
    }
    return text;
  };
  // substr counts UTF-8 bytes, so an offset equals a cell's column only while the cells to its
  // left hold single-byte characters.
  EXPECT_EQ(rowText(0).substr(15, 5), "jedna");
  EXPECT_EQ(rowText(27).substr(38, 4), " 20 ");
  // Bar cells take the palette's colours 2, 3 and 4 (a bar's inside is a blank on it).
  EXPECT_EQ(cells.cellAt(frame, 20, 15).bg, 2);
  EXPECT_EQ(cells.cellAt(frame, 20, 40).bg, 3);
  // The third bar stands for 5, the smallest value, so it is sampled lower down than the others.
  EXPECT_EQ(cells.cellAt(frame, 24, 63).bg, 4);
}

TEST(TerminalCells, WholeCellBarsAreRectanglesForEveryColumnCount) {
  const host::CellDecomposer cells(host::kFontCp437, host::BlockElements::kCells);
  for (int count = 1; count <= 12; ++count) {
    std::vector<std::string> texts, values;
    for (int i = 1; i <= count; ++i) {
      texts.push_back("t" + std::to_string(i));
      // Gives bars of mixed heights and never a zero: 8, 4, 11, 7, 3 and so on. The first eleven
      // values all differ; the twelfth is 8 again.
      values.push_back(std::to_string(7 * i % 11 + 1));
    }
    const Frame frame = chartFrame(newGraphKeys(count, texts, values));
    // Bar n is drawn in colour n + 1, so the colours run from 2 to count + 1.
    for (int colour = 2; colour <= count + 1; ++colour) {
      // The bar's pixels (below the texts' row, above the values').
      int x0 = 640, x1 = 0, y0 = 480, y1 = 0;
      for (int y = 16; y < 27 * 16; ++y) {
        for (int x = 0; x < 640; ++x) {
          if (at(frame, x, y) != colour) continue;
          // x1 and y1 are one past the last pixel. The starting bounds are inverted, so a colour
          // that is never found fails the x0 < x1 check below.
          x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
          y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
      }
      const std::string name = std::to_string(count) + " columns, bar " +
                               std::to_string(colour - 1) + " at x " + std::to_string(x0) + ".." +
                               std::to_string(x1) + ", y " + std::to_string(y0) + ".." +
                               std::to_string(y1);
      ASSERT_LT(x0, x1) << name;
      // Its cells: those whose middle lies inside the bar, as its block edges round.
      for (int row = 1; row < 27; ++row) {
        for (int column = 0; column < 80; ++column) {
          // Both comparisons are strict, so a middle exactly on the near edge is outside: with x0
          // at 20, column 2 (middle 20) is out and column 3 (middle 28) is in.
          const bool inside =
              x0 < column * 8 + 4 && column * 8 + 4 < x1 && y0 < row * 16 + 8 && row * 16 + 8 < y1;
          const Cell cell = cells.cellAt(frame, row, column);
          // Checked both ways: cells inside must have the bar's colour as background, and cells
          // outside must not.
          ASSERT_EQ(cell.bg == colour, inside) << name << ": cell " << row << "," << column;
          if (inside) {
            EXPECT_EQ(cell.ch, U' ') << name;
          }
        }
      }
    }
  }
}

TEST(TerminalCells, BannerFrameIsBoxDrawing) {
  testing::ProgramRun r;
  Frame frame{};
  // No keys are typed, so this is the screen at the program's first wait.
  r.thenDo([&](auto& k) {
    frame = r.h.screen().frame();
    k.closeWindow();
  });
  r.run();
  const host::CellDecomposer cells(host::kFontCp437);
  const Cell corner = cells.cellAt(frame, 0, 20);
  EXPECT_EQ(corner.ch, U'\u2554');
  EXPECT_EQ(corner.fg, 4);
  EXPECT_EQ(corner.bg, 0);
}

TEST(TerminalCells, EveryCodeHasOneCharacterAndNoControl) {
  std::map<char32_t, int> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = host::cp437ToUnicode(static_cast<std::uint8_t>(code));
    // Rules out the control ranges on both sides of printable ASCII, DEL included, which a
    // terminal could act on instead of showing.
    EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << code;
    // Codes 0 and 32 are left out, so they may share a character; a repeat among the others makes
    // emplace report false.
    if (code != 0 && code != 32) {
      EXPECT_TRUE(seen.emplace(ch, code).second) << code;
    }
  }
  EXPECT_EQ(host::cp437ToUnicode(201), U'\u2554');
  EXPECT_EQ(host::cp437ToUnicode(219), U'\u2588');
  EXPECT_EQ(host::cp437ToUnicode(130), U'\u00E9');
  // Code 27 is Escape as a control code, but as a screen character it must come out as a left
  // arrow.
  EXPECT_EQ(host::cp437ToUnicode(27), U'\u2190');
}

}  // namespace
}  // namespace graf

namespace graf {
namespace {

TEST(TerminalCells, WithHalfBlocksOnlyEveryCellIsACodePageCharacter) {
  const Frame frame = chartFrame(newGraphKeys(3, {"jedna", "dva", "tri"}, {"10", "20", "5"}));
  const host::CellDecomposer cells(host::kFontCp437, host::BlockElements::kHalves);
  std::set<char32_t> code_page;
  for (int code = 0; code < 256; ++code) {
    code_page.insert(host::cp437ToUnicode(static_cast<std::uint8_t>(code)));
  }
  int halves = 0;
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 80; ++column) {
      const Cell cell = cells.cellAt(frame, row, column);
      EXPECT_TRUE(code_page.count(cell.ch)) << row << "," << column;
      // Counts lower and left halves; an upper or right half is the same picture with the colours
      // swapped.
      halves += cell.ch == U'\u2584' || cell.ch == U'\u258C';
    }
  }
  // Without this, a decomposer that gave only text and blanks would pass the loop.
  EXPECT_GT(halves, 0);
  // Text stays exact.
  EXPECT_EQ(cells.cellAt(frame, 0, 15).ch, U'j');
}

}  // namespace
}  // namespace graf
