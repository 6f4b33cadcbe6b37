/*
 * Checks the text that passes between the code page 437 screen and the clipboard: pasting turns
 * UTF-8 into key codes, copying turns screen rows into UTF-8 lines, and screenRowText reads a row
 * back from the glyphs in a frame.
 */
#include "host/text/clipboard_text.h"

#include <gtest/gtest.h>

#include "console/screen/screen.h"
#include "host/text/screen_text.h"
#include "host/text/unicode_to_cp437.h"
#include "support/headless.h"

namespace graf::host {
namespace {

TEST(PastedKeys, FirstLineInCodePage437WithinTheLineLimit) {
  // Only the first line is typed, even when it is empty, and 300 characters are cut to 255.
  const struct {
    std::string clipboard;
    std::string keys;
  } cases[] = {
      {"abc", "abc"},
      {"first\nsecond", "first"},
      {"first\r\nsecond", "first"},
      {"\nafter a line end", ""},
      {"k\xC3\xA1\xC5\x99"
       "e\xE2\x82\xAC!",
       "k\xA0re!"},  // á has a code, ř types its base letter, € is dropped
      {"a\tb\x01"
       "c",
       "abc"},  // control characters are not typed
      {std::string(300, 'x'), std::string(255, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(pastedKeys(c.clipboard), c.keys) << c.clipboard;
}

TEST(CopiedText, ThirtyUnicodeLinesWithoutTrailingBlanks) {
  const Display::TextRows rows = [](int row) {
    std::string codes(80, ' ');
    if (row == 1) codes.replace(0, 5, "Ahoj ");
    if (row == 2) codes.replace(3, 3, "\xC9\xCD\x01");  // ╔═☺
    return codes;
  };
  const std::string text = copiedText(rows);
  // Rows 1 and 2 carry text; the other 28 are blank and shrink to bare line ends, which gives 30
  // lines.
  EXPECT_EQ(text, "Ahoj\n   \u2554\u2550\u263A\n" + std::string(28, '\n'));
}

TEST(ScreenRowText, ReadsTheGlyphsDrawnAndNothingElse) {
  testing::HeadlessConsole h;
  auto& screen = h.screen();
  screen.SetGraphicsMode(12);
  screen.MoveCursor(3, 5);
  screen.PrintText("Nacti graf \x82", false);
  screen.FillBox(0, 0, 16, 15, 2);  // the first two cells of row 1 are a bar, not text
  std::string row3 = host::screenRowText(screen.frame(), 3);
  // Starting at column 5 leaves 4 blanks, the text takes 12 cells, and 64 blanks fill the row to
  // 80.
  EXPECT_EQ(row3, "    Nacti graf \x82" + std::string(64, ' '));
  EXPECT_EQ(cp437ToUtf8(row3.substr(4, 12)), "Nacti graf \u00E9");
  const std::string row1 = host::screenRowText(screen.frame(), 1);
  // The two cells under the bar are left out of the check; the other 78 must be blank.
  EXPECT_EQ(row1.substr(2), std::string(78, ' '));
}

}  // namespace
}  // namespace graf::host
