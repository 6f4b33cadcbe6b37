#include <gtest/gtest.h>

#include "support/program_run.h"

namespace graf {
namespace {

using testing::ProgramRun;

// Every prompt of a new graph stands alone on a cleared screen, with the editor's cursor
// after its "? ": the count, a text for each column, then a value for each column.
TEST(NewGraph, EveryPromptStandsAloneOnAClearedScreen) {
  ProgramRun r;
  std::vector<std::vector<std::string>> screens;
  const auto look = [&](console::Screen& s) { screens.push_back(testing::screenRows(s)); };
  r.thenType("x1\r")
      .thenLookAndType(look, "2\r")
      .thenLookAndType(look, "jedna\r")
      .thenLookAndType(look, "dva\r")
      .thenLookAndType(look, "10\r")
      .thenLookAndType(look, "20\r")
      .thenDo([](auto& k) { k.closeWindow(); });
  EXPECT_EQ(r.run(), 0);
  const std::vector<std::vector<std::string>> expected = {
      {"Pocet sloupcu? \xDB"},
      {"Vloz text sloupce cislo 1", "? \xDB"},
      {"Vloz text sloupce cislo 2", "? \xDB"},
      {"Vloz hodnotu sloupce cislo 1 s textem jedna", "? \xDB"},
      {"Vloz hodnotu sloupce cislo 2 s textem dva", "? \xDB"},
  };
  ASSERT_EQ(screens.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i][0]);
    std::vector<std::string> rows = expected[i];
    rows.resize(30);
    EXPECT_EQ(screens[i], rows);
  }
}

}  // namespace
}  // namespace graf
