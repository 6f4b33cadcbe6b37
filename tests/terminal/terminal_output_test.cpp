/*
 * Checks the bytes CellWriter sends to bring a terminal from one grid of cells to the next. Frames
 * from a run of the program are decomposed into cells, written at several colour depths, and
 * replayed on a small model terminal whose screen must then match the cells. The writer and the
 * model both keep state between calls, so the same pair has to see the updates in order. Other
 * tests pin exact bytes for small changes and the mapping of the palette onto the smaller colour
 * tables.
 */
#include <gtest/gtest.h>

#include <map>

#include "console/screen/palette.h"
#include "host/terminal/cell_writer.h"
#include "host/text/cp437_unicode.h"
#include "host/text/font.h"
#include "support/program_run.h"

namespace graf {
namespace {

using host::Cell;
using host::CellGrid;
using host::ColourDepth;

// A terminal just capable enough to show what the writer sends: cursor position, forward
// moves, colours and reverse video, UTF-8 characters. It notes a colour command that sets
// what is already in force.
struct ModelTerminal {
  struct Shown {
    char32_t ch = U' ';
    // Colours are kept as names such as "16:4", "256:34" or "rgb:170,85,0", spelt as colourName()
    // spells them so that the two can be compared.
    std::string fg, bg;
    bool reverse = false;
  };
  std::array<Shown, 80 * 30> cells{};
  int row = 0, column = 0;  // 0-based, in the grid
  std::string fg = "default", bg = "default";
  bool reverse = false;
  int repeated_colours = 0;
  // The screen position, 1-based, of the grid's first cell. It must match the row and column given
  // to appendChanges, or the characters land outside the grid.
  int top = 1, left = 1;

  // Counts a command that changes nothing, then sets the colour anyway. A reset (SGR 0) goes round
  // this and is not counted.
  void setFg(const std::string& v) {
    if (v == fg) ++repeated_colours;
    fg = v;
  }
  void setBg(const std::string& v) {
    if (v == bg) ++repeated_colours;
    bg = v;
  }

  void sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0) {
        fg = bg = "default";
        reverse = false;
      } else if (v == 7 || v == 27) {
        // True when reverse video is already as the command asks: 7 while it is on, or 27 while it
        // is off.
        if (reverse == (v == 7)) ++repeated_colours;
        reverse = v == 7;
      } else if ((v == 38 || v == 48) && p[i + 1] == 5) {
        const std::string entry = "256:" + std::to_string(p[i + 2]);
        v == 38 ? setFg(entry) : setBg(entry);
        // Steps over the 5 and the entry number, which would otherwise be read as commands of
        // their own; the loop's ++i takes the 38 or 48.
        i += 2;
      } else if ((v == 38 || v == 48) && p[i + 1] == 2) {
        const std::string rgb = "rgb:" + std::to_string(p[i + 2]) + "," + std::to_string(p[i + 3]) +
                                "," + std::to_string(p[i + 4]);
        v == 38 ? setFg(rgb) : setBg(rgb);
        i += 4;
      } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
        // The last digit is the colour and the 90s add 8: 31 is 1, 93 is 11.
        setFg("16:" + std::to_string(v % 10 + (v >= 90 ? 8 : 0)));
      } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
        setBg("16:" + std::to_string(v % 10 + (v >= 100 ? 8 : 0)));
      }
    }
  }

  void run(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b' && bytes[i + 1] == '[') {
        std::size_t j = i + 2;
        // Starts with one zero, so that a sequence without numbers still has a p[0] to read.
        std::vector<int> p{0};
        bool private_mode = bytes[j] == '?';
        if (private_mode) ++j;
        while (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';') {
          if (bytes[j] == ';') {
            p.push_back(0);
          } else {
            p.back() = p.back() * 10 + (bytes[j] - '0');
          }
          ++j;
        }
        const char final = bytes[j];
        if (final == 'H') {
          row = p[0] - top;
          // A missing column means 1, so "\x1b[2H" goes to the start of row 2.
          column = (p.size() > 1 ? p[1] : 1) - left;
        } else if (final == 'C') {
          // A plain "\x1b[C" leaves p[0] at 0 and moves one cell.
          column += std::max(p[0], 1);
        } else if (final == 'm') {
          sgr(p);
        } else if (final == 'J') {
          // Clears the grid in the colours in force, as a terminal with back colour erase does,
          // and leaves the cursor where it is. The first-frame test with that feature relies on
          // it.
          for (auto& c : cells) c = Shown{U' ', fg, bg, reverse};
        }
        i = j + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // The mask keeps the lead byte's own bits, 0x0F for three bytes, and each further byte adds
      // six: E2 95 94 gives 2, then 0x95, then 0x2554, the double corner.
      char32_t ch = n == 1 ? lead : lead & (0x7F >> n);
      for (std::size_t k = 1; k < n; ++k) ch = ch << 6 | (bytes[i + k] & 0x3F);
      i += n;
      EXPECT_TRUE(row >= 0 && row < 30 && column >= 0 && column < 80) << row << "," << column;
      // The expectation above has reported it; this only keeps the write below inside the array.
      if (row < 0 || row >= 30 || column < 0 || column >= 80) continue;
      cells[static_cast<std::size_t>(row * 80 + column)] = Shown{ch, fg, bg, reverse};
      // There is no wrapping: after the last cell of a row the column is 80, and a character
      // without a move before it fails the check above.
      ++column;
    }
  }
};

std::string colourName(ColourDepth depth, const host::Palette& palette, int colour) {
  const host::Rgb rgb = palette[static_cast<std::size_t>(colour)];
  switch (depth) {
    case ColourDepth::kTrueColour:
      return "rgb:" + std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," +
             std::to_string(rgb.b);
    case ColourDepth::k256:
      return "256:" + std::to_string(host::nearest256(rgb));
    default:
      // Sixteen colours go by palette number and not by RGB. kNone would land here too, but
      // expectShows() deals with it before asking for a name.
      return "16:" + std::to_string(host::standardColour(colour));
  }
}

void expectShows(const ModelTerminal& t, const CellGrid& cells, ColourDepth depth,
                 const host::Palette& palette, const std::string& name) {
  for (int i = 0; i < 80 * 30; ++i) {
    const Cell& cell = cells[static_cast<std::size_t>(i)];
    const auto& shown = t.cells[static_cast<std::size_t>(i)];
    const std::string where = name + " cell " + std::to_string(i);
    ASSERT_EQ(shown.ch, cell.ch) << where;
    if (depth == ColourDepth::kNone) {
      // Without colour, any background but 0 must show as reverse video; colours are not compared.
      ASSERT_EQ(shown.reverse, cell.bg != 0) << where;
      continue;
    }
    ASSERT_EQ(shown.bg, colourName(depth, palette, cell.bg)) << where;
    // A blank shows no foreground, so the writer may leave whatever colour is in force there.
    if (cell.ch != U' ') {
      ASSERT_EQ(shown.fg, colourName(depth, palette, cell.fg)) << where;
    }
  }
}

// The screens of the worked example: the third value's prompt, then the chart.
std::pair<host::Frame, host::Frame> promptAndChart() {
  testing::ProgramRun r;
  host::Frame prompt{}, chart{};
  r.thenType("x1\r3\rjedna\rdva\rtri\r10\r20\r")
      .thenDo([&](auto& k) {
        // Copied before the last value is typed, while the screen still shows the prompt.
        prompt = r.h.screen().frame();
        k.type("5\r");
      })
      .thenDo([&](auto& k) {
        chart = r.h.screen().frame();
        k.closeWindow();
      });
  r.run();
  return {prompt, chart};
}

TEST(TerminalOutput, ChangesReproduceTheCellsWithoutRepeatsAndFitTheBudget) {
  const auto [prompt, chart] = promptAndChart();
  const host::Palette palette = console::graphicsPalette();
  const host::CellDecomposer decomposer(host::kFontCp437);
  CellGrid prompt_cells{}, chart_cells{};
  decomposer.decompose(prompt, prompt_cells);
  decomposer.decompose(chart, chart_cells);
  for (const ColourDepth depth :
       {ColourDepth::kTrueColour, ColourDepth::k256, ColourDepth::k16, ColourDepth::kNone}) {
    const std::string name = "depth " + std::to_string(static_cast<int>(depth));
    // One writer for all three calls: it sends only what differs from the cells it was last given,
    // so a new one would draw everything again.
    host::CellWriter writer(depth, palette);
    ModelTerminal t;
    t.top = 3;  // centred in a taller terminal
    t.left = 11;
    std::string out;
    writer.appendChanges(prompt_cells, 3, 11, out);
    t.run(out);
    expectShows(t, prompt_cells, depth, palette, name + " prompt");

    // appendChanges adds to the string, so without this the model would replay the earlier bytes
    // and the size below would count them.
    out.clear();
    writer.appendChanges(chart_cells, 3, 11, out);
    t.run(out);
    expectShows(t, chart_cells, depth, palette, name + " chart");
    EXPECT_EQ(t.repeated_colours, 0) << name;
    EXPECT_LE(out.size(), 16384u) << name << ": bytes for the chart";

    out.clear();
    writer.appendChanges(chart_cells, 3, 11, out);
    EXPECT_EQ(out, "") << name << ": an unchanged screen sends nothing";
  }
}

TEST(TerminalOutput, WithBackColourEraseTheFirstFrameIsAnEraseAndTheCellsThatDiffer) {
  const auto [prompt, chart] = promptAndChart();
  const host::Palette palette = console::graphicsPalette();
  const host::CellDecomposer decomposer(host::kFontCp437);
  CellGrid cells{};
  decomposer.decompose(chart, cells);
  for (const ColourDepth depth : {ColourDepth::k256, ColourDepth::k16}) {
    std::string plain, erased;
    host::CellWriter(depth, palette).appendChanges(cells, 3, 11, plain);
    // The last argument turns on back colour erase. Both writers are new, so both strings are
    // first frames and their sizes can be compared.
    host::CellWriter(depth, palette, host::Charset::kUtf8, true)
        .appendChanges(cells, 3, 11, erased);
    ModelTerminal t;
    t.top = 3;
    t.left = 11;
    t.run(erased);
    expectShows(t, cells, depth, palette, "bce, depth " + std::to_string(static_cast<int>(depth)));
    EXPECT_LT(erased.size(), plain.size()) << static_cast<int>(depth);
    // The cleared screen graf starts with is the erase alone.
    std::string blank;
    // An empty grid is all blanks on colour 0, which the erase already paints, so no cell follows
    // it. Entry 16 is the black corner of the 256-colour cube.
    host::CellWriter(depth, palette, host::Charset::kUtf8, true)
        .appendChanges(CellGrid{}, 3, 11, blank);
    EXPECT_EQ(blank,
              depth == ColourDepth::k16 ? "\x1b[0m\x1b[40m\x1b[2J" : "\x1b[0m\x1b[48;5;16m\x1b[2J");
  }
}

TEST(TerminalOutput, PaletteColoursInTheSmallerTables) {
  const host::Palette palette = console::graphicsPalette();
  // The palette's green, cyan and red as the 256-colour table has them.
  EXPECT_EQ(host::nearest256(palette[2]), 34);
  // The colour cube starts at 16 and counts 36 for a step of red, 6 for green and 1 for blue. Cyan
  // at step 3 of green and blue is 16 + 18 + 3 = 37, and red at step 3 is 16 + 108 = 124.
  EXPECT_EQ(host::nearest256(palette[3]), 37);
  EXPECT_EQ(host::nearest256(palette[4]), 124);
  // PC order (blue, green, cyan, red, magenta, brown, grey) to the terminal's (red,
  // green, yellow, blue, magenta, cyan, white); the bright ones likewise.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // In effect the blue and red bits change places and the bright bit stays: 6 (110) becomes 3
  // (011), and 14 becomes 11.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(host::standardColour(i), expected[i]) << i;
  // The greys from the grey ramp, the nearest step each.
  EXPECT_EQ(host::nearest256(palette[7]), 248);
  // The ramp runs from 8 at entry 232 in steps of 10, so 240 is 88, the step nearest to this
  // grey's 85.
  EXPECT_EQ(host::nearest256(palette[8]), 240);
}

TEST(TerminalOutput, ExactBytesForMovesColoursAndCharacters) {
  const host::Palette palette = console::graphicsPalette();
  const struct {
    std::string name;
    ColourDepth depth;
    host::Charset charset;
    // The index is row * 80 + column from 0, so 80 is column 1 of the second row.
    std::vector<std::pair<int, Cell>> changes;  // cell index, cell
    std::string bytes;
  } cases[] = {
      {"a move to column 2, then forward on the row",
       ColourDepth::k16,
       host::Charset::kUtf8,
       {{1, {U'x', 8, 0}}, {5, {U'y', 8, 0}}},
       "\x1b[1;2H\x1b[90mx\x1b[3Cy"},
      {"one unchanged blank between changes is written again",
       ColourDepth::k16,
       host::Charset::kUtf8,
       {{1, {U'x', 8, 0}}, {3, {U'y', 8, 0}}},
       "\x1b[1;2H\x1b[90mx y"},
      {"two unchanged cells between changes are stepped over",
       ColourDepth::k16,
       host::Charset::kUtf8,
       {{1, {U'x', 8, 0}}, {4, {U'y', 8, 0}}, {7, {U'z', 8, 0}}},
       "\x1b[1;2H\x1b[90mx\x1b[2Cy\x1b[2Cz"},
      {"a blank in other colours than those in force is stepped over",
       ColourDepth::k16,
       host::Charset::kUtf8,
       {{1, {U'x', 8, 1}}, {3, {U'y', 8, 1}}},
       "\x1b[1;2H\x1b[90;44mx\x1b[Cy"},
      {"without colour, a blank in the reverse video in force is written again",
       ColourDepth::kNone,
       host::Charset::kUtf8,
       {{1, {U'x', 8, 0}}, {3, {U'y', 8, 0}}},
       "\x1b[1;2Hx y"},
      {"column 1 of the next row, a bright background",
       ColourDepth::k16,
       host::Charset::kUtf8,
       {{80, {U' ', 9, 9}}, {81, {U'z', 14, 9}}},
       "\x1b[2H\x1b[104m \x1b[93mz"},
      {"the greys in the 256-colour table",
       ColourDepth::k256,
       host::Charset::kUtf8,
       {{0, {U'a', 7, 8}}},
       "\x1b[1H\x1b[38;5;248;48;5;240ma"},
      {"24-bit colours",
       ColourDepth::kTrueColour,
       host::Charset::kUtf8,
       {{0, {U'a', 8, 6}}},
       "\x1b[1H\x1b[38;2;85;85;85;48;2;170;85;0ma"},
      {"no colour: a lit background in reverse video",
       ColourDepth::kNone,
       host::Charset::kUtf8,
       {{0, {U' ', 2, 2}}, {1, {U'b', 15, 0}}},
       "\x1b[1H\x1b[7m \x1b[27mb"},
      {"UTF-8 box drawing",
       ColourDepth::k16,
       host::Charset::kUtf8,
       {{0, {U'╔', 4, 0}}, {1, {U'═', 4, 0}}},
       "\x1b[1H\x1b[31m╔═"},
      {"ASCII forms",
       ColourDepth::k16,
       host::Charset::kAscii,
       {{0, {U'╔', 4, 0}},
        {1, {U'═', 4, 0}},
        {2, {U'║', 4, 0}},
        {3, {U'é', 4, 0}},
        {4, {U'▄', 4, 0}},
        {5, {U'─', 4, 0}},
        {6, {U'│', 4, 0}},
        {7, {U'┼', 4, 0}}},
       "\x1b[1H\x1b[31m+-|?"
       "?-|+"},
  };
  for (const auto& c : cases) {
    host::CellWriter writer(c.depth, palette, c.charset);
    CellGrid cells{};
    std::string first;
    // Uses up the first frame, so that the second call sends the case's changes alone. It also
    // leaves background 0 in force, which is why the expected bytes name a background only where
    // it differs.
    writer.appendChanges(cells, 1, 1, first);
    // The first frame clears the whole screen in the terminal's own colours.
    EXPECT_EQ(first.substr(0, 8), "\x1b[0m\x1b[2J") << c.name;
    for (const auto& [i, cell] : c.changes) cells[static_cast<std::size_t>(i)] = cell;
    std::string out;
    writer.appendChanges(cells, 1, 1, out);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace graf
