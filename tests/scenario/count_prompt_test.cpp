#include <gtest/gtest.h>

#include "support/headless.h"

namespace graf::testing {
namespace {

// The count prompt of a new graph: a refused answer leaves a blank row, an optional
// message, "Redo from start", and the prompt again; a good answer is then taken.
TEST(CountPrompt, ARefusedAnswerIsFollowedByItsMessageRedoFromStartAndThePrompt) {
  const struct {
    const char* answer;
    std::vector<std::string> rows;  // rows 1.. after the answer and then "3"
  } cases[] = {
      {"abc", {"Pocet sloupcu? abc", "", "Redo from start", "Pocet sloupcu? 3"}},
      {"1e50", {"Pocet sloupcu? 1e50", "", "Overflow", "Redo from start", "Pocet sloupcu? 3"}},
      {"1.5%", {"Pocet sloupcu? 1.5%", "", "Type mismatch", "Redo from start", "Pocet sloupcu? 3"}},
      {"12abc", {"Pocet sloupcu? 12abc", "", "Redo from start", "Pocet sloupcu? 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    HeadlessConsole hc;
    hc.console->SetGraphicsMode(12);
    hc.console->ClearScreen();
    hc.keys.type(std::string(c.answer) + "\r3\r");
    float count = -1;
    hc.console->InputLine("Pocet sloupcu", true, count);
    EXPECT_EQ(count, 3.0f);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(rowTrimmed(hc.screen(), static_cast<int>(i) + 1), c.rows[i]) << "row " << i + 1;
    }
    EXPECT_EQ(hc.screen().cursorRow(), static_cast<int>(c.rows.size()) + 1);
  }
}

}  // namespace
}  // namespace graf::testing
