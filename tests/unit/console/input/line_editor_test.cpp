/*
 * Checks the editor for one input line, both the text it returns and what it leaves on the screen.
 * Scripts of keys are queued on a fake keyboard; the editor reads them, draws as it goes, and
 * returns the line at Enter. Later scripts hang on idle steps, which fire when the editor has run
 * out of keys, and this decides which characters arrive together. The tests cover the editing
 * keys, the limit of 255 characters, wrapping and scrolling, the shape of the cursor, and leaving
 * by a break.
 */
#include "console/input/line_editor.h"

#include <gtest/gtest.h>

#include "console/errors/errors.h"

#include "support/headless.h"
#include "support/key_script.h"

namespace graf::console {
namespace {

using testing::KeyScript;
using namespace graf::testing;

class LineEditorTest : public ::testing::Test {
 protected:
  LineEditorTest() {
    hc.console->SetGraphicsMode(12);
    hc.console->ClearScreen();
  }

  // Edits one line with the keys given; each further script is typed only once the editor
  // has waited with nothing left, so that it arrives as a separate batch.
  std::string edit(const KeyScript& keys, std::vector<KeyScript> later = {}) {
    press(hc.keys, keys);
    for (auto& script : later) {
      // The script is copied into the step, because a step still unused when edit returns would
      // otherwise refer to a parameter that is gone.
      hc.keys.onIdle([script](auto& k) { press(k, script); });
    }
    return editor.edit();
  }

  Screen& screen() { return hc.screen(); }

  // Must stay above the editor, whose initializer takes the screen and keyboard from it.
  HeadlessConsole hc;
  // Counts refusals through the editor's callback. The tests that run several cases set it back to
  // 0 for each.
  int beeps = 0;
  LineEditor editor{hc.screen(), hc.console->keyboard(), [this] { ++beeps; },
                    [this] { hc.console->StatementCheck(); }};
};

struct KeyCase {
  const char* name;
  KeyScript keys;
  std::string line;
  // Index of the character under the cursor at Enter, counted from 0. The line starts in column 1,
  // so index 3 is column 4.
  std::size_t position;
  int beeps = 0;
};

// Insert mode is the state to watch. Moving keys such as Home and Left switch it off, as does
// Ctrl+J, while Del, function keys and refused keys leave it on, which the "x" typed afterwards
// reveals. Backspace at the start deletes the character under the cursor, so "abc" becomes "bc".
// Tab goes to the next multiple of 8 counted from the start of the line: at 3 it writes five
// blanks, and in overwrite mode it replaces what stands there.
TEST_F(LineEditorTest, EveryEditingKeyActsOnTheLineAndTheScreen) {
  const KeyCase cases[] = {
      {"typed", {"abc"}, "abc", 3},
      {"backspace", {"abc", kLeft, kBackspace}, "ac", 1},
      {"backspace on first char", {"abc", kHome, kBackspace}, "bc", 0},
      {"backspace on empty line", {kBackspace}, "", 0},
      {"del", {"abc", kHome, kDel}, "bc", 0},
      {"del at end", {"abc", kDel}, "abc", 3},
      {"left", {"abc", kLeft}, "abc", 2},
      {"ctrl ]", {"abc", ctrl(29)}, "abc", 2},
      {"left at start", {kLeft}, "", 0},
      {"right", {"ab", kHome, kRight}, "ab", 1},
      {"ctrl \\", {"ab", kHome, ctrl(28)}, "ab", 1},
      {"right at end enters a blank", {"ab", kRight}, "ab ", 3},
      {"home", {"abc", kHome}, "abc", 0},
      {"ctrl K", {"abc", ctrl(11)}, "abc", 0},
      {"end", {"abc", kHome, kEnd}, "abc", 3},
      {"ctrl N", {"abc", kHome, ctrl(14)}, "abc", 3},
      {"ctrl left", {"foo bar", kCtrlLeft}, "foo bar", 4},
      {"ctrl left twice", {"foo bar", kCtrlLeft, ctrl(2)}, "foo bar", 0},
      {"ctrl left over blanks", {"foo  bar  ", kCtrlLeft}, "foo  bar  ", 5},
      {"ctrl left from inside a word", {"foo bar", kLeft, kCtrlLeft}, "foo bar", 4},
      {"ctrl right", {"foo bar baz", kHome, kCtrlRight}, "foo bar baz", 4},
      {"ctrl F twice", {"foo bar baz", kHome, ctrl(6), ctrl(6)}, "foo bar baz", 8},
      {"ctrl right to end", {"foo", kHome, kCtrlRight}, "foo", 3},
      {"punctuation separates words", {"a-b", kHome, kCtrlRight}, "a-b", 2},
      {"digits are word characters: ctrl right", {"ab12cd ef", kHome, kCtrlRight}, "ab12cd ef", 7},
      {"digits are word characters: ctrl left",
       {"ab12cd ef", kCtrlLeft, kCtrlLeft},
       "ab12cd ef",
       0},
      {"ctrl end", {"abcdef", kHome, kRight, kRight, kCtrlEnd}, "ab", 2},
      {"ctrl E", {"abcdef", kLeft, ctrl(5)}, "abcde", 5},
      {"esc", {"abc", kEsc}, "", 0},
      {"ctrl U", {"abc", kLeft, ctrl(21)}, "", 0},
      {"tab at 3", {"abc", kTab}, "abc     ", 8},
      {"tab at 8", {"abcdefgh", kTab}, "abcdefgh        ", 16},
      {"tab counts from the line", {"abcdefghi", kHome, kTab}, "        i", 8},
      {"overwrite in the middle", {"abcd", kHome, kRight, "XY"}, "aXYd", 3},
      {"overwrite grows the line", {"abc", kLeft, "XYZ"}, "abXYZ", 5},
      {"ins inserts", {"abc", kHome, kIns, "xy"}, "xyabc", 2},
      {"ctrl R inserts", {"abc", kHome, ctrl(18), "x"}, "xabc", 1},
      {"ins twice overwrites", {"abc", kHome, kIns, kIns, "x"}, "xbc", 1},
      {"home after ins overwrites", {"abc", kIns, kHome, "xy"}, "xyc", 2},
      {"left switches insert off", {"abc", kIns, kLeft, "x"}, "abx", 3},
      {"ctrl J does nothing, insert off", {"abc", kHome, kIns, ctrl(10), "x"}, "xbc", 1},
      {"ctrl T does nothing", {"abc", kHome, kIns, ctrl(20), "x"}, "xabc", 1},
      {"del keeps insert", {"abc", kHome, kIns, kDel, "x"}, "xbc", 1},
      {"tab in insert mode", {"ab", kHome, kIns, kTab}, "        ab", 8},
      {"function keys are silent", {"abc", kHome, kIns, kF1, kF10, kF12, "x"}, "xabc", 1},
      {"refused keys keep insert", {"abc", kHome, kIns, kUp, "x"}, "xabc", 1, 1},
      {"refused keys beep",
       {"abc", kUp, kDown, kPgUp, kAltA, kShiftTab, kCtrlHome, kCtrlPgDn, ctrl(7), ctrl(12),
        ctrl(30), ctrl(31)},
       "abc",
       3,
       11},
      {"control codes are typed", {ctrl(1), ctrl(4), ctrl(26)}, "\x01\x04\x1a", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen().ClearScreen();
    beeps = 0;
    // Copied because the table is const and Enter has to be added; without it the edit would not
    // end.
    KeyScript keys = c.keys;
    keys.push_back(kEnter);
    EXPECT_EQ(edit(keys), c.line);
    EXPECT_EQ(screen().cursorRow(), 1);
    EXPECT_EQ(screen().cursorColumn(), static_cast<int>(c.position) + 1);
    EXPECT_EQ(beeps, c.beeps);
    // The row shows exactly the line: redrawn where it changed, no cursor left behind.
    if (c.line.find_first_of("\x01\x04\x1a") == std::string::npos) {
      // rowTrimmed has no trailing blanks, so they are cut from the expected line as well. For an
      // empty line find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty
      // string.
      EXPECT_EQ(rowTrimmed(screen(), 1), c.line.substr(0, c.line.find_last_not_of(' ') + 1));
    }
  }
}

TEST_F(LineEditorTest, The256thCharacterIsRefusedButOverwritingAFullLineIsNot) {
  const std::string full(255, 'a');
  // The line stays at 255 throughout: "bcd" replaces three characters, leaving 252 of the old
  // ones. The scripts come separately so that a refused character does not share its fate with the
  // next ones.
  EXPECT_EQ(edit({full}, {{"b"}, {kHome, "bcd"}, {kEnd, kIns, "e"}, {kEnter}}),
            "bcd" + std::string(252, 'a'));
  EXPECT_EQ(beeps, 2);  // the "b" at the end and the "e" inserted
}

// Characters waiting together are taken or refused as one batch of at most 16. From 240, a first
// batch of 16 would reach 256 and is refused whole with one beep; the remaining 4 then fit and
// give 244. From 250, "01234" reaches 255, Left ends the batch, and "5" overwrites the last
// character. Counted as one batch, those six would have been refused.
TEST_F(LineEditorTest, TypedAheadCharactersAreEnteredAndRefusedInBatches) {
  const struct {
    const char* name;
    std::size_t start_length;
    // Typed after the starting text has been used up, so that these characters do not join its
    // last batch.
    std::vector<KeyScript> later;
    std::size_t length;
    int beeps;
  } cases[] = {
      {"ten at once over the limit: one beep, none entered", 250, {{"0123456789"}}, 250, 1},
      {"one at a time: five fit",
       250,
       {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}},
       255,
       5},
      {"twenty at once: a batch of 16 refused, then 4 taken",
       240,
       {{std::string(20, 'x')}},
       244,
       1},
      {"a batch ends at an editing key", 250, {{"01234", kLeft, "5"}}, 255, 0},
      {"insert mode: the 255th character fits", 254, {{kIns, "x"}}, 255, 0},
      {"insert mode: two where one fits are refused together", 254, {{kIns, "xy"}}, 254, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen().ClearScreen();
    beeps = 0;
    std::vector<KeyScript> later = c.later;
    // Enter comes in a step of its own, after the last batch has been dealt with.
    later.push_back({kEnter});
    EXPECT_EQ(edit({std::string(c.start_length, 'a')}, later).size(), c.length);
    EXPECT_EQ(beeps, c.beeps);
  }
}

// The text covers 80 columns of row 1 and 20 of row 2, so Esc has to clear a row above the one the
// cursor is on.
TEST_F(LineEditorTest, EscOnAHundredCharactersBlanksBothRowsAndReturnsToTheStart) {
  edit({std::string(100, 'x')}, {{kEsc, kEnter}});
  EXPECT_EQ(rowTrimmed(screen(), 1), "");
  EXPECT_EQ(rowTrimmed(screen(), 2), "");
  EXPECT_EQ(screen().cursorRow(), 1);
  EXPECT_EQ(screen().cursorColumn(), 1);
}

// After the 80th character the cursor needs a cell on the next row. From row 28 that is row 29,
// but from row 29 the window has to scroll: the line moves up to 28 and the cursor stays on 29.
// Row 30 lies outside the window and must keep its "z".
TEST_F(LineEditorTest, ALineReachingColumn80ShowsTheCursorOnTheNextRow) {
  const struct {
    int row;
    int cursor_row;  // where the cursor stands at Enter
    int line_row;    // where the line stands then
  } cases[] = {{1, 2, 1}, {28, 29, 28}, {29, 29, 28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    screen().ClearScreen();
    screen().MoveCursor(30, 1);
    screen().PutChar('z');  // row 30 never scrolls
    // Marks the row above, to show whether it moved with the line. For row 1 there is none, so the
    // mark lands in row 1 itself and the line overwrites it.
    screen().MoveCursor(c.row - 1 > 0 ? c.row - 1 : 1, 5);
    screen().PutChar('m');
    // From row 29 the next row would be 30, and writing there would destroy the "z".
    if (c.row < 29) {
      screen().MoveCursor(c.row + 1, 1);
      screen().PutChar('w');  // the cursor's cell on the next row is drawn as a blank
    }
    screen().MoveCursor(c.row, 1);
    const std::string line(80, 'q');
    EXPECT_EQ(edit({line, kEnter}), line);
    EXPECT_EQ(screen().cursorRow(), c.cursor_row);
    EXPECT_EQ(screen().cursorColumn(), 1);
    EXPECT_EQ(rowTrimmed(screen(), c.line_row), line);
    EXPECT_EQ(rowTrimmed(screen(), c.cursor_row), "");
    if (c.row > 1) {
      // For the start on row 29 the mark was written on row 28 and is expected on 27, one row up
      // like the line.
      EXPECT_EQ(rowTrimmed(screen(), c.line_row - 1), "    m");
    }
    EXPECT_EQ(rowTrimmed(screen(), 30), "z");
  }
}

TEST_F(LineEditorTest, ALongLineWrapsAndScrollsWithItsEarlierRows) {
  // 190 characters from row 28, column 41: rows 28..30 are needed, so the window scrolls
  // once and the line's first row moves up with the rest.
  screen().MoveCursor(28, 41);
  std::string line;
  for (int i = 0; i < 190; ++i) line += static_cast<char>('a' + i % 26);
  // Home has to find the first character where the scroll has put it, on row 27, and not on row 28
  // where the typing began.
  EXPECT_EQ(edit({line, kHome, kEnter}), line);
  // The pieces are 40 characters to the end of the first row, 80 on the second and 70 on the last,
  // 190 together.
  EXPECT_EQ(rowText(screen(), 27).substr(40), line.substr(0, 40));
  EXPECT_EQ(rowText(screen(), 28), line.substr(40, 80));
  EXPECT_EQ(rowTrimmed(screen(), 29), line.substr(120));
  EXPECT_EQ(screen().cursorRow(), 27);
  EXPECT_EQ(screen().cursorColumn(), 41);
}

// Columns 75 to 80 take six characters. There is no row below 30, so the other four go to row 29,
// the bottom of the window.
TEST_F(LineEditorTest, ALineStartingOnRow30ContinuesInTheWindow) {
  screen().MoveCursor(30, 75);
  EXPECT_EQ(edit({"0123456789", kEnter}), "0123456789");
  EXPECT_EQ(rowTrimmed(screen(), 30).substr(74), "012345");
  EXPECT_EQ(rowTrimmed(screen(), 29), "6789");
}

// With Enter alone row 2 must end up empty, which shows that the cursor erased the old "w" even
// though nothing was typed.
TEST_F(LineEditorTest, ALineAfterAFullRowStartsOnTheNextRowAtOnce) {
  const struct {
    KeyScript keys;
    std::string row2;
    int column;
  } cases[] = {{{kEnter}, "", 1}, {{"ab", kEnter}, "ab", 3}};
  for (const auto& c : cases) {
    screen().ClearScreen();
    screen().MoveCursor(2, 1);
    screen().PutChar('w');  // stale text where the cursor will show
    screen().MoveCursor(1, 80);
    screen().PutChar('p');  // the row is full
    EXPECT_EQ(edit(c.keys), c.row2.substr(0, 2));
    EXPECT_EQ(rowTrimmed(screen(), 1), std::string(79, ' ') + "p");
    EXPECT_EQ(rowTrimmed(screen(), 2), c.row2);
    EXPECT_EQ(screen().cursorRow(), 2);
    EXPECT_EQ(screen().cursorColumn(), c.column);
  }
}

TEST_F(LineEditorTest, TheCursorShowsOnlyWhileWaitingAndByItsMode) {
  std::vector<std::string> seen;
  // Called from inside idle steps, while the editor waits and its cursor is drawn.
  auto look = [&](auto&) { seen.push_back(rowTrimmed(screen(), 1)); };
  press(hc.keys, {"ab"});
  hc.keys.onIdle([&](auto& k) {
    look(k);
    k.press(kIns);
  });
  hc.keys.onIdle([&](auto& k) {
    look(k);
    k.press(kEnter);
  });
  EXPECT_EQ(editor.edit(), "ab");
  // Byte 0xDB is the full block shown when typing overwrites, 0xDC the lower half block shown
  // after Ins. Both stand in the cell after the text and have to be gone once the line is
  // finished.
  EXPECT_EQ(seen, (std::vector<std::string>{"ab\xDB", "ab\xDC"}));
  EXPECT_EQ(rowTrimmed(screen(), 1), "ab");
}

// Ctrl+C arrives as a key and moves to the end of the line first, so the column is 4 despite the
// Home before it. The break comes from the host while the editor waits and leaves the cursor on
// the "c", in column 3.
TEST_F(LineEditorTest, BreakLeavesTheCursorAfterTheLineAndTheCellClean) {
  const struct {
    const char* name;
    KeyScript keys;
    testing::ProgramStep idle;
    int column;
  } cases[] = {
      {"ctrl C: after the last character", {"abc", kHome, kCtrlC}, nullptr, 4},
      {"ctrl break: where the cursor stood", {"abc", kLeft}, [](auto& k) { k.pressBreak(); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen().ClearScreen();
    press(hc.keys, c.keys);
    // An empty step is not registered, since the Ctrl+C case needs no idle time.
    if (c.idle) hc.keys.onIdle(c.idle);
    EXPECT_THROW(editor.edit(), BreakRequest);
    EXPECT_EQ(rowTrimmed(screen(), 1), "abc");
    EXPECT_EQ(screen().cursorColumn(), c.column);
  }
}

}  // namespace
}  // namespace graf::console
