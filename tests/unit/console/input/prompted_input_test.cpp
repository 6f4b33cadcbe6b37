/*
 * Checks InputLine from the prompt to the stored answer, on a whole console with typed or
 * redirected input. A call prints the prompt, lets a line be edited and converts it to the type of
 * the variable passed in. A line that does not fit is refused and the question is asked again,
 * with the variable unchanged until a line is accepted. Errors and breaks leave the call as
 * exceptions.
 */
#include "console/input/prompted_input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/errors/errors.h"
#include "support/headless.h"
#include "support/key_script.h"

namespace graf::console {
namespace {

using namespace graf::testing;

// A console in mode 12 with a cleared screen, so that the first prompt stands on row 1. Both
// constructors go through setUp and differ in where the input comes from.
struct Fixture {
  Fixture() { setUp(); }
  // Standard input redirected to these bytes.
  explicit Fixture(const char* input) : hc(std::string(input)) { setUp(); }
  void setUp() {
    hc.streams.setOutputIsConsole(false);  // each Beep writes byte 7
    hc.console->SetGraphicsMode(12);
    hc.console->ClearScreen();
  }
  // Counts over the whole life of the fixture, as the output is not emptied in between.
  long beeps() const {
    return std::count(hc.streams.output().begin(), hc.streams.output().end(), '\a');
  }
  std::string row(int r) { return rowTrimmed(hc.screen(), r); }

  HeadlessConsole hc;
};

TEST(InputLine, PromptAndQuestionMarkPrecedeTheTypedText) {
  const struct {
    std::string_view prompt;
    bool question_mark;
    std::string row;
  } cases[] = {
      {"", true, "? abc"},
      {"Pocet sloupcu", true, "Pocet sloupcu? abc"},
      {"Chces graf ulozit? ", false, "Chces graf ulozit? abc"},
  };
  for (const auto& c : cases) {
    // A new console for each case keeps the expected rows and cursor the same for all.
    Fixture f;
    f.hc.keys.type("abc\r");
    std::string answer;
    f.hc.console->InputLine(c.prompt, c.question_mark, answer);
    EXPECT_EQ(answer, "abc");
    EXPECT_EQ(f.row(1), c.row);
    EXPECT_EQ(f.hc.screen().cursorRow(), 2);
    EXPECT_EQ(f.hc.screen().cursorColumn(), 1);
  }
}

// Ten characters are already on the row, so 70 of the 75 fit and the other five wrap to row 2,
// followed by the question mark and the answer.
TEST(InputLine, APromptLongerThanItsRowWrapsInsteadOfMoving) {
  Fixture f;
  f.hc.console->PrintText("0123456789", false);
  f.hc.keys.type("x\r");
  std::string answer;
  f.hc.console->InputLine(std::string(75, 'p'), true, answer);
  EXPECT_EQ(f.row(1), "0123456789" + std::string(70, 'p'));
  EXPECT_EQ(f.row(2), "ppppp? x");
}

TEST(InputLine, EnterOnAnEmptyLineStoresTheEmptyTextOrZero) {
  Fixture f;
  // Two lines: an empty one for the text and one of two blanks for the number.
  f.hc.keys.type("\r  \r");
  std::string text = "old";
  float number = 5;
  f.hc.console->InputLine("", true, text);
  f.hc.console->InputLine("", true, number);
  EXPECT_EQ(text, "");
  EXPECT_EQ(number, 0.0f);
  EXPECT_EQ(f.row(3), "");  // no refusal
}

TEST(InputLine, ARefusedLineStoresNothingAndAsksAgain) {
  Fixture f;
  std::string answer = "old";
  f.hc.keys.type("Praha, Brno\r");
  f.hc.keys.onIdle([&](auto& k) {
    // This step runs when the editor waits again, after the refusal, and so sees what the refused
    // line did to the variable.
    EXPECT_EQ(answer, "old");
    k.type("\"Praha, Brno\"\r");
  });
  f.hc.console->InputLine("", true, answer);
  EXPECT_EQ(answer, "Praha, Brno");
  EXPECT_EQ(f.row(1), "? Praha, Brno");
  EXPECT_EQ(f.row(2), "");
  EXPECT_EQ(f.row(3), "Redo from start");
  EXPECT_EQ(f.row(4), "? \"Praha, Brno\"");
  EXPECT_EQ(f.beeps(), 0);
}

// After "ab" the first two Lefts reach the start and the third has no effect. Backspace there
// deletes the "a" under the cursor, which leaves "b".
TEST(InputLine, RefusedKeysBeepThroughTheConsole) {
  Fixture f;
  press(f.hc.keys, {"ab", kUp, kF1, kLeft, kLeft, kLeft, kBackspace, "\r"});
  std::string answer;
  f.hc.console->InputLine("", true, answer);
  EXPECT_EQ(answer, "b");
  EXPECT_EQ(f.beeps(), 1);  // Up alone: F1, Left at the start and Backspace there are silent
}

TEST(InputLine, RedirectedInputIsReadByteByByteAndItsEndIsError62) {
  // Esc clears "ab", 10 does nothing, 8 deletes the "d".
  Fixture f(
      "ab\x1b"
      "cd\n\x08x\r"
      "12");
  std::string answer;
  f.hc.console->InputLine("", true, answer);
  EXPECT_EQ(answer, "cx");
  float number = 0;
  try {
    // The "12" has no Enter behind it, so the input ends in the middle of the line. That must
    // raise the error and not pass as the number 12.
    f.hc.console->InputLine("", true, number);
    FAIL() << "the end of the input must raise an error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number, kInputPastEnd);
  }
}

TEST(InputLine, CtrlBreakAtThePromptEndsTheProgramWithTheCursorCellRestored) {
  Fixture f;
  f.hc.keys.type("ab");
  f.hc.keys.onIdle([](auto& k) { k.pressBreak(); });
  std::string answer = "old";
  EXPECT_THROW(f.hc.console->InputLine("", true, answer), BreakRequest);
  EXPECT_EQ(answer, "old");
  EXPECT_EQ(f.row(1), "? ab");
  // The question mark, the blank and "ab" fill four columns, so the cursor is left in the fifth.
  EXPECT_EQ(f.hc.screen().cursorColumn(), 5);
}

}  // namespace
}  // namespace graf::console
