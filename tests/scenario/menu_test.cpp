/*
 * Drives the program from its banner into the menu and checks the text, colours and cursor, how
 * keys typed too early are treated, and where each menu answer leads. The two expect helpers read
 * the live screen, so they have to be called from a script step, while the program waits there. A
 * step made with thenLookAndType looks first and types its keys afterwards.
 */
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace graf {
namespace {

using testing::cellColour;
using testing::ProgramRun;
using testing::rowText;
using testing::rowTrimmed;

// The border is 31 bars between two corners, 33 characters in all, the same width as the middle
// row. After the indent of 20 it covers columns 21 to 53.
const std::string kTop = "\xC9" + std::string(31, '\xCD') + "\xBB";
const std::string kMiddle = "\xBA WELCOME TO PORVANEK MERIDOTAK \xBA";
const std::string kBottom = "\xC8" + std::string(31, '\xCD') + "\xBC";
const std::string kIndent(20, ' ');

void expectBanner(console::Screen& s) {
  EXPECT_EQ(rowTrimmed(s, 1), kIndent + kTop);
  EXPECT_EQ(rowTrimmed(s, 2), kIndent + kMiddle);
  EXPECT_EQ(rowTrimmed(s, 3), kIndent + kBottom);
  EXPECT_EQ(rowTrimmed(s, 4), "");
  // Column 21 is the top left corner and column 53 the right edge of the frame, so the colour is
  // tested at both sides.
  EXPECT_EQ(cellColour(s, 1, 21), 4);
  EXPECT_EQ(cellColour(s, 2, 53), 4);
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 1);
}

void expectMenu(console::Screen& s) {
  EXPECT_EQ(rowTrimmed(s, 1), "                1............Novy graf");
  EXPECT_EQ(rowTrimmed(s, 2), "                2............Nacti graf");
  EXPECT_EQ(rowTrimmed(s, 3), "                3............Konec");
  // Only the first two characters are compared, because the editor's cursor block follows the
  // prompt.
  EXPECT_EQ(rowText(s, 4).substr(0, 2), "? ");
  EXPECT_EQ(cellColour(s, 1, 17), 4);
}

TEST(Menu, BannerInRedThenMenuThenThreeEnds) {
  ProgramRun r;
  // Checks inside a step that never runs would pass unnoticed; these flags turn that into a
  // failure.
  bool saw_banner = false, saw_menu = false;
  r.thenLookAndType(
       [&](console::Screen& s) {
         expectBanner(s);
         saw_banner = true;
       },
       "x")
      .thenLookAndType(
          [&](console::Screen& s) {
            expectMenu(s);
            saw_menu = true;
          },
          "3\r");
  EXPECT_EQ(r.run(), 0);
  EXPECT_TRUE(saw_banner);
  EXPECT_TRUE(saw_menu);
  EXPECT_FALSE(r.h.display.isOpen()) << "the display is restored at the end";
  EXPECT_EQ(r.h.streams.output(), "") << "ending with 3 writes nothing";
}

TEST(Menu, ThirtyKeysTypedAheadAreFlushedAndOneMoreIsAwaited) {
  for (const int typed_ahead : {30, 31}) {
    ProgramRun r;
    // These keys are queued before the program starts, unlike the script's keys, which are handed
    // over at a wait.
    r.h.keys.type(std::string(static_cast<std::size_t>(typed_ahead), 'k'));
    std::vector<std::string> first_idle_rows;
    r.thenLookAndType([&](console::Screen& s) { first_idle_rows = testing::screenRows(s); },
                      typed_ahead == 30 ? "x" : "3\r");
    // With 30 keys the script's x only passes the banner, so the menu needs its own answer. With
    // 31 the first wait is already the menu and 3 has been typed there.
    if (typed_ahead == 30) r.thenType("3\r");
    EXPECT_EQ(r.run(), 0);
    if (typed_ahead == 30) {
      EXPECT_EQ(first_idle_rows[1], kIndent + kMiddle) << "waits at the banner for one more key";
    } else {
      EXPECT_EQ(first_idle_rows[2], "                3............Konec")
          << "the 31st key passes the banner";
    }
  }
}

// Blanks around an answer are dropped, but the rest is compared as text: 01 and 1.0 equal one as
// numbers and still bring the menu back.
TEST(Menu, DispatchComparesTheTrimmedAnswerExactly) {
  const struct {
    std::string answer;
    std::string first_row_after;
  } cases[] = {
      {"1", "Pocet sloupcu? "},
      {"  1  ", "Pocet sloupcu? "},
      {"2", ""},  // the load screen: its prompt stands on row 14
      {" 2 ", ""},
      {"01", "                1............Novy graf"},
      {"1.0", "                1............Novy graf"},
      {"a", "                1............Novy graf"},
      {"", "                1............Novy graf"},
  };
  for (const auto& c : cases) {
    ProgramRun r;
    std::string first_row;
    std::string load_row;
    int waits_before = 0;
    r.thenType("x").thenType(c.answer + "\r").thenDo([&](auto& k) {
      // The row is cut to the length of the expected text, which leaves out the cursor. For the
      // load cases that length is 0, so there the check of row 14 decides.
      first_row = rowText(r.h.screen(), 1).substr(0, c.first_row_after.size());
      load_row = rowTrimmed(r.h.screen(), 14);
      waits_before = k.waits();
      k.closeWindow();
    });
    EXPECT_EQ(r.run(), 0);
    EXPECT_EQ(first_row, c.first_row_after) << "answer '" << c.answer << "'";
    if (c.answer.find('2') != std::string::npos) {
      EXPECT_EQ(load_row, std::string(19, ' ') + "Vloz nazev souboru bez koncovky. (8 pismen)");
    }
    (void)waits_before;
  }
}

}  // namespace
}  // namespace graf
