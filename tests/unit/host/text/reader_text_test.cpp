#include "host/text/reader_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/text/text_grid.h"

namespace graf::host {
namespace {

constexpr char kFull = '\xdb';
constexpr char kLowerHalf = '\xdc';

struct Screen {
  std::array<std::string, kTextRows> rows;
  void put(int row, int column, const std::string& text) {
    std::string& line = rows[static_cast<std::size_t>(row - 1)];
    if (line.size() < static_cast<std::size_t>(column - 1 + text.size()))
      line.resize(static_cast<std::size_t>(column - 1) + text.size(), ' ');
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  Display::TextRows source() const {
    return [this](int row) { return rows[static_cast<std::size_t>(row - 1)]; };
  }
};

// The worked example's chart as its cells read back: three bars, the texts on row 1 (one
// of two words), the values on row 28.
TEST(ReaderText, AChartIsItsTextsAndValuesInOrder) {
  Screen screen;
  screen.put(1, 10, "jedna");
  screen.put(1, 34, "dva dva");
  screen.put(1, 60, "tri");
  for (int row = 2; row <= 27; ++row) {
    if (row >= 15) screen.put(row, 10, std::string(6, kFull));
    screen.put(row, 36, std::string(6, kFull));
    if (row >= 22) screen.put(row, 60, std::string(6, row == 22 ? kLowerHalf : kFull));
  }
  screen.put(28, 11, " 10 ");
  screen.put(28, 36, " 20 ");
  screen.put(28, 61, " 5 ");
  const ReaderText text = readerText(screen.source());
  ASSERT_EQ(text.lines.size(), 1u);
  EXPECT_EQ(text.lines[0], "jedna 10, dva dva 20, tri 5");
  EXPECT_EQ(text.cursor_row, 0);
}

TEST(ReaderText, APromptLosesItsCursorGlyphAndSaysWhereItStands) {
  Screen screen;
  screen.put(14, 20, "Pocet sloupcu? 3");
  screen.put(14, 36, std::string(1, kFull));
  screen.put(20, 5, "\x82");  // e-acute, as Unicode
  const ReaderText text = readerText(screen.source());
  ASSERT_EQ(text.lines.size(), static_cast<std::size_t>(kTextRows));
  EXPECT_EQ(text.lines[13], "                   Pocet sloupcu? 3");
  EXPECT_EQ(text.lines[19], "    \xc3\xa9");
  EXPECT_EQ(text.cursor_row, 14);
  EXPECT_EQ(text.cursor_column, 36);
}

// Text between the top row and row 28 makes a screen something other than a chart, even
// with blocks on it.
TEST(ReaderText, TextAmongBlocksIsNoChart) {
  Screen screen;
  screen.put(1, 1, "a");
  screen.put(10, 1, std::string(3, kFull) + " b");
  screen.put(28, 1, "1");
  const ReaderText text = readerText(screen.source());
  EXPECT_EQ(text.lines.size(), static_cast<std::size_t>(kTextRows));
  EXPECT_EQ(text.lines[9], "    b");
}

}  // namespace
}  // namespace graf::host
