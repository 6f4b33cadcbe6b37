/*
 * Drives a Screen on a headless console through its public calls and checks the cursor, the text
 * and pixels read back, and the band of pixel rows reported to the display. Each test starts from
 * a newly built fixture with mode 12 set, so it can count on a black screen, text colour 15 and
 * the cursor at row 1, column 1. Rows and columns count from 1 and pixels from 0; a cell is 8 by
 * 16 pixels, so text row r begins at pixel row 16 * (r - 1).
 */
#include "console/screen/screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/errors/errors.h"
#include "support/error_of.h"
#include "support/headless.h"

namespace graf::console {
namespace {

using testing::cellColour;
using testing::pixel;
using testing::rowText;
using testing::rowTrimmed;

// The member h is built before the constructor body runs, so screen() can already be used there to
// set the mode.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { screen().SetGraphicsMode(12); }
  Screen& screen() { return h.screen(); }
  // Uses EXPECT, so a wrong row does not hide a wrong column; a failure is reported at these
  // lines, not at the caller's.
  void expectCursor(int row, int column) {
    EXPECT_EQ(screen().cursorRow(), row);
    EXPECT_EQ(screen().cursorColumn(), column);
  }
  testing::HeadlessConsole h;
};

using testing::errorOf;

TEST_F(ScreenTest, GraphicsModeStartsBlackWithWhiteTextAtTheTopLeft) {
  // ASSERT stops at the first pixel that is not black instead of reporting each of them.
  for (const auto p : screen().frame()) ASSERT_EQ(p, 0);
  expectCursor(1, 1);
  EXPECT_EQ(screen().textColor(), 15);
  EXPECT_EQ(screen().palette()[4].r, 170);
  EXPECT_EQ(screen().palette()[6].g, 85);
  EXPECT_EQ(screen().palette()[15].b, 255);
}

TEST_F(ScreenTest, SecondGraphicsModeChangesNothing) {
  screen().SetTextColor(4);
  screen().PrintText("abc", false);
  screen().SetGraphicsMode(12);
  EXPECT_EQ(rowTrimmed(screen(), 1), "abc");
  expectCursor(1, 4);
  EXPECT_EQ(screen().textColor(), 4);
}

TEST_F(ScreenTest, BannerStatementLaysOutFromColumn21) {
  // The 20 blanks leave the cursor in column 21 and the empty text does not move it, so the x's
  // fill columns 21 to 53 and 27 of the 80 columns stay blank.
  screen().PrintSpaces(20);
  screen().PrintText("", false);
  screen().PrintText(std::string(33, 'x'), true);
  EXPECT_EQ(rowText(screen(), 1),
            std::string(20, ' ') + std::string(33, 'x') + std::string(27, ' '));
  expectCursor(2, 1);
}

TEST_F(ScreenTest, FitRuleMovesAnItemThatDoesNotFitToTheNextRow) {
  // A text of n characters fits from column c when c + n - 1 <= 80: 5 from column 76 end at 80, 5
  // from column 78 would end at 82. Column 81 means that the row is full and the wrap is still to
  // come.
  const struct {
    int column;
    int length;
    bool ending;
    int row_after, column_after;
  } cases[] = {
      {78, 5, false, 11, 6},    // does not fit: starts on the next row
      {76, 5, false, 10, 81},   // fills the row exactly: deferred wrap
      {76, 5, true, 11, 1},     // ...and the ending new line moves one row, not two
      {1, 100, false, 11, 21},  // too long for any row, started in column 1: not moved
      {40, 0, true, 11, 1},     // an empty text only ends the statement
  };
  for (const auto& c : cases) {
    screen().ClearScreen();
    screen().MoveCursor(10, c.column);
    screen().PrintText(std::string(static_cast<std::size_t>(c.length), 'y'), c.ending);
    EXPECT_EQ(screen().cursorRow(), c.row_after) << c.column << "/" << c.length;
    EXPECT_EQ(screen().cursorColumn(), c.column_after) << c.column << "/" << c.length;
  }
  screen().ClearScreen();
  screen().MoveCursor(10, 1);
  screen().PrintText(std::string(100, 'y'), false);
  EXPECT_EQ(rowText(screen(), 10), std::string(80, 'y'));
  EXPECT_EQ(rowTrimmed(screen(), 11), std::string(20, 'y'));
}

TEST_F(ScreenTest, NumberItemTakesItsBlanksIntoTheFitRule) {
  screen().MoveCursor(5, 76);
  screen().PrintText(" 123 ", true);
  EXPECT_EQ(rowText(screen(), 5).substr(75), " 123 ");
  expectCursor(6, 1);
  // From column 77 the five characters would end in column 81, so the whole item moves to row 6,
  // leading blank included; 123 without its blanks would have fitted.
  screen().MoveCursor(5, 77);
  screen().PrintText(" 123 ", true);
  EXPECT_EQ(rowTrimmed(screen(), 6), " 123");
}

TEST_F(ScreenTest, NewLineFromTheLastWindowRowsScrollsGraphicsAndKeepsRow30) {
  // Both start rows must end in row 29, because row 30 lies outside the window that scrolls.
  for (const int start_row : {29, 30}) {
    screen().ClearScreen();
    screen().FillBox(0, 16, 7, 31, 2);    // row 2, column 1
    screen().FillBox(0, 448, 7, 463, 3);  // row 29
    screen().MoveCursor(30, 1);
    // Printed without an ending new line, which would itself scroll the window from row 30.
    screen().PrintText("keep", false);
    screen().MoveCursor(start_row, 5);
    screen().NewLine();
    expectCursor(29, 1);
    EXPECT_EQ(pixel(screen(), 0, 0), 2) << "row 2 moved to row 1";
    EXPECT_EQ(pixel(screen(), 0, 16), 0);
    EXPECT_EQ(pixel(screen(), 0, 432), 3) << "row 29 moved to row 28";
    EXPECT_EQ(pixel(screen(), 0, 448), 0) << "row 29 cleared";
    EXPECT_EQ(rowTrimmed(screen(), 30), "keep");
  }
}

TEST_F(ScreenTest, MoveCursorValidatesBothValuesFirst) {
  const struct {
    int row, column, error;
  } cases[] = {
      {30, 1, 0}, {1, 80, 0}, {0, 1, 5}, {31, 1, 5}, {1, 0, 5}, {1, 81, 5}, {-1, -1, 5},
  };
  for (const auto& c : cases) {
    // No case moves to 7,7, so a cursor still there after an error shows that neither value was
    // stored, even for {1, 0}, whose row is valid.
    screen().MoveCursor(7, 7);
    EXPECT_EQ(errorOf([&] { screen().MoveCursor(c.row, c.column); }), c.error);
    if (c.error) expectCursor(7, 7);
  }
}

TEST_F(ScreenTest, TextColourAcceptsOnly0To15) {
  EXPECT_EQ(errorOf([&] { screen().SetTextColor(16); }), 5);
  EXPECT_EQ(errorOf([&] { screen().SetTextColor(-1); }), 5);
  EXPECT_EQ(screen().textColor(), 15);
  screen().SetTextColor(4);
  screen().PrintText("A", false);
  EXPECT_EQ(cellColour(screen(), 1, 1), 4);
  screen().SetTextColor(7);
  screen().PrintText("B", false);
  EXPECT_EQ(cellColour(screen(), 1, 1), 4) << "text on the screen keeps its colour";
  EXPECT_EQ(cellColour(screen(), 1, 2), 7);
}

TEST_F(ScreenTest, PrintSpacesCountsModulo80) {
  // 85 prints 85 - 80 = 5 blanks and ends in column 6, while 80 prints none. A negative count
  // prints none either; it is not wrapped round to 77.
  const struct { int count, column_after; } cases[] = {{20, 21}, {80, 1}, {-3, 1}, {85, 6}, {0, 1}};
  for (const auto& c : cases) {
    screen().MoveCursor(1, 1);
    screen().PrintSpaces(c.count);
    EXPECT_EQ(screen().cursorColumn(), c.column_after) << c.count;
  }
}

TEST_F(ScreenTest, BlankErasesWhatWasDrawnInItsCell) {
  screen().FillBox(0, 0, 639, 479, 9);
  screen().PutChar(' ');
  // A blank paints its whole cell in colour 0: x 3 lies inside the first cell, x 8 is the first
  // pixel of the next one.
  EXPECT_EQ(pixel(screen(), 3, 8), 0);
  EXPECT_EQ(pixel(screen(), 8, 8), 9);
}

TEST_F(ScreenTest, ControlCodesAct) {
  struct Case {
    int row, column;
    std::uint8_t code;
    int row_after, column_after;
  };
  // Code 9 goes to the next of columns 1, 9, 17 and so on, 10 and 13 to the start of the next row,
  // 11 to the top left; 28 to 31 step right, left, up and down. Steps wrap at the row ends but
  // stop at 1,1 and at the bottom of row 29, and the cases in row 30 leave the cursor there.
  const Case cases[] = {
      {3, 1, 9, 3, 9},      {3, 9, 9, 3, 17},   {3, 78, 9, 3, 81}, {3, 5, 10, 4, 1},
      {3, 5, 13, 4, 1},     {3, 5, 11, 1, 1},   {3, 5, 28, 3, 6},  {3, 80, 28, 4, 1},
      {29, 80, 28, 29, 80}, {3, 5, 29, 3, 4},   {3, 1, 29, 2, 80}, {1, 1, 29, 1, 1},
      {30, 1, 29, 30, 1},   {3, 5, 30, 2, 5},   {1, 5, 30, 1, 5},  {30, 5, 30, 30, 5},
      {3, 5, 31, 4, 5},     {29, 5, 31, 29, 5}, {3, 5, 7, 3, 5},
  };
  for (const auto& c : cases) {
    screen().MoveCursor(c.row, c.column);
    screen().PutChar(c.code);
    // The cast makes the code print as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(screen().cursorRow(), c.row_after)
        << int(c.code) << " at " << c.row << "," << c.column;
    EXPECT_EQ(screen().cursorColumn(), c.column_after)
        << int(c.code) << " at " << c.row << "," << c.column;
  }
}

TEST_F(ScreenTest, FormFeedClearsOnlyTheTextWindow) {
  screen().FillBox(0, 0, 639, 479, 5);
  screen().MoveCursor(10, 10);
  screen().PutChar(12);
  expectCursor(1, 1);
  // The window's 29 rows take 29 * 16 = 464 pixel rows, so 463 is the last one cleared and 464 the
  // first one kept.
  EXPECT_EQ(pixel(screen(), 100, 463), 0);
  EXPECT_EQ(pixel(screen(), 100, 464), 5);
}

TEST_F(ScreenTest, BellLeavesNoMarkAndCode8IsAGlyph) {
  int bells = 0;
  screen().setBellHandler([&] { ++bells; });
  // The literal is split because \x07 followed directly by b would be read as the single hex
  // escape \x07b.
  screen().PrintText(
      "a\x07"
      "b\x08",
      false);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(rowTrimmed(screen(), 1), "ab\x08");
}

TEST_F(ScreenTest, FillBoxRoundsSortsClipsAndReducesTheColour) {
  // The corners come in reverse order and round to 427 and 213, so columns 213 to 427 are filled,
  // both ends included.
  screen().FillBox(426.7f, 425, 213.3f, 100, 3);
  EXPECT_EQ(pixel(screen(), 213, 100), 3);
  EXPECT_EQ(pixel(screen(), 427, 425), 3);
  EXPECT_EQ(pixel(screen(), 212, 200), 0);
  EXPECT_EQ(pixel(screen(), 428, 200), 0);
  EXPECT_EQ(pixel(screen(), 300, 99), 0);
  EXPECT_EQ(pixel(screen(), 300, 426), 0);

  // The cases share one screen without clearing it, so each looks at a pixel that no other box
  // here covers; a new case must do the same.
  const struct {
    float x1, y1, x2, y2;
    int colour;
    int x, y, expected;
  } cases[] = {
      {10.5f, 0, 10.5f, 0, 1, 10, 0, 1},  // halves go to the even neighbour
      {11.5f, 0, 11.5f, 0, 1, 12, 0, 1},
      {600, 470, 900, 900, 2, 639, 479, 2},  // clipped at the right and bottom edges
      {-50, 5, -1, 5, 6, 0, 5, 0},           // wholly to the left: nothing
      {20, 20, 20, 20, 20, 20, 20, 15},      // colours above 15 draw as 15
      {21, 20, 21, 20, 256, 21, 20, 0},      // only the low 8 bits count
      {22, 20, 22, 20, 257, 22, 20, 1},
      {23, 20, 23, 20, -1, 23, 20, 15},  // -1: the text colour
      // Beyond 16 bits a corner is clipped, never wrapped round to the other side.
      {65536.f + 30, 30, 65536.f + 30, 30, 4, 30, 30, 0},
      {40, 300, 40, -99575, 5, 40, 0, 5},   // from row 300 up past the top
      {42, 300, 42, 65546, 8, 42, 400, 8},  // down to the bottom, not up to row 10
  };
  for (const auto& c : cases) {
    screen().FillBox(c.x1, c.y1, c.x2, c.y2, c.colour);
    EXPECT_EQ(pixel(screen(), c.x, c.y), c.expected)
        << c.x1 << "," << c.y1 << " colour " << c.colour;
  }
  // 3e9 is beyond the 2147483647 of a 32-bit int and raises error 6, whereas 65566 above is merely
  // clipped.
  EXPECT_EQ(errorOf([&] { screen().FillBox(3e9f, 0, 0, 0, 1); }), 6);
}

TEST_F(ScreenTest, CursorAndColourUnchangedByFillBox) {
  screen().MoveCursor(4, 9);
  screen().SetTextColor(3);
  screen().FillBox(0, 0, 639, 479, 1);
  expectCursor(4, 9);
  EXPECT_EQ(screen().textColor(), 3);
}

TEST_F(ScreenTest, TellsTheDisplayWhichPixelRowsItDrew) {
  // The band runs from top_px up to but not including end_px: row 3 covers 32 to 47 and gives 32,
  // 48.
  const struct {
    const char* what;
    std::function<void(Screen&)> draw;
    int top_px, end_px;
  } cases[] = {
      {"a glyph on row 3", [](Screen& s) { s.MoveCursor(3, 5), s.PutChar('A'); }, 32, 48},
      {"a box", [](Screen& s) { s.FillBox(10, 100, 20, 150.4f, 2); }, 100, 151},
      {"a box partly off the screen", [](Screen& s) { s.FillBox(0, 470, 9, 900, 2); }, 470, 480},
      {"a scroll keeps row 30", [](Screen& s) { s.MoveCursor(29, 1), s.NewLine(); }, 0, 464},
      {"a form feed clears rows 1..29", [](Screen& s) { s.PutChar(12); }, 0, 464},
      {"clearing the screen", [](Screen& s) { s.ClearScreen(); }, 0, 480},
      {"the cursor's glyph", [](Screen& s) { s.xorGlyph(30, 80, 219); }, 464, 480},
  };
  for (const auto& c : cases) {
    // Taking the band also empties it, so what the fixture or the previous case drew does not
    // widen the one checked below.
    h.display.takeChangedBand();
    c.draw(screen());
    EXPECT_EQ(h.display.takeChangedBand(), std::make_pair(c.top_px, c.end_px)) << c.what;
  }
  h.display.takeChangedBand();
  screen().MoveCursor(5, 5);
  screen().SetTextColor(3);
  EXPECT_EQ(h.display.takeChangedBand().second, 0) << "moving and colouring draw nothing";
}

}  // namespace
}  // namespace graf::console
