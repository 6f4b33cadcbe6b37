#include <gtest/gtest.h>

#include <sstream>

#include "support/program_run.h"

namespace graf {
namespace {

using testing::cellColour;
using testing::pixel;
using testing::ProgramRun;
using testing::rowText;
using testing::rowTrimmed;

// The keys of a new graph: past the banner, menu choice 1, the count, texts and values.
std::string newGraphKeys(const std::string& count, const std::vector<std::string>& texts,
                         const std::vector<std::string>& values) {
  std::string keys = "x1\r" + count + "\r";
  for (const auto& t : texts) keys += t + "\r";
  for (const auto& v : values) keys += v + "\r";
  return keys;
}

// What the screen and the program held at the first wait after the graph was entered.
struct ChartSeen {
  host::Frame frame{};
  std::vector<std::string> rows;
  int error_number = 0;
  bool handler_message = false;
  int exit_status = -1;
};

ChartSeen chartOf(const std::string& keys, const std::string& after = "") {
  ProgramRun r;
  ChartSeen seen;
  r.thenType(keys).thenDo([&](auto& k) {
    seen.frame = r.h.screen().frame();
    seen.rows = testing::screenRows(r.h.screen());
    seen.error_number = r.h.console->errors().ErrorNumber();
    seen.handler_message = seen.rows[0].rfind("Doslo k chybe!", 0) == 0;
    if (after.empty()) {
      k.closeWindow();
    } else {
      k.type(after);
    }
  });
  seen.exit_status = r.run();
  return seen;
}

int at(const host::Frame& f, int x, int y) {
  return f[static_cast<std::size_t>(y * 640 + x)];
}

struct Box {
  int x1, y1, x2, y2, colour;
};

void expectBox(const host::Frame& f, const Box& b) {
  EXPECT_EQ(at(f, b.x1, b.y1), b.colour) << b.x1 << "," << b.y1;
  EXPECT_EQ(at(f, b.x2, b.y2), b.colour) << b.x2 << "," << b.y2;
  EXPECT_EQ(at(f, b.x1, b.y2), b.colour);
  EXPECT_EQ(at(f, b.x2, b.y1), b.colour);
  EXPECT_EQ(at(f, b.x1 - 1, (b.y1 + b.y2) / 2), 0) << "left of " << b.x1;
  EXPECT_EQ(at(f, b.x2 + 1, (b.y1 + b.y2) / 2), 0) << "right of " << b.x2;
  if (b.y1 > 16) {
    EXPECT_EQ(at(f, (b.x1 + b.x2) / 2, b.y1 - 1), 0) << "above " << b.y1;
  }
  if (b.y2 < 479) {
    EXPECT_EQ(at(f, (b.x1 + b.x2) / 2, b.y2 + 1), 0) << "below " << b.y2;
  }
}

TEST(Chart, WorkedExampleDrawsEveryBarTextAndValue) {
  // 30 keys typed after the last value are thrown away before the chart waits.
  const auto seen =
      chartOf(newGraphKeys("3", {"jedna", "dva", "tri"}, {"10", "20", "5"}) + std::string(30, 'k'));
  expectBox(seen.frame, {91, 222, 183, 425, 2});
  expectBox(seen.frame, {274, 20, 366, 425, 3});
  expectBox(seen.frame, {457, 324, 549, 425, 4});

  std::string row1(80, ' ');
  row1.replace(15, 5, "jedna");
  row1.replace(39, 3, "dva");
  row1.replace(62, 3, "tri");
  EXPECT_EQ(seen.rows[0], row1.substr(0, row1.find_last_not_of(' ') + 1));
  std::string row28(80, ' ');
  row28.replace(15, 4, " 10 ");
  row28.replace(38, 4, " 20 ");
  row28.replace(61, 3, " 5 ");
  EXPECT_EQ(seen.rows[27], row28.substr(0, row28.find_last_not_of(' ') + 1));
  EXPECT_EQ(seen.error_number, 0);
}

TEST(Chart, TextsAndValuesAreLightGrey) {
  ProgramRun r;
  int text_colour = -1, value_colour = -1;
  r.thenType(newGraphKeys("3", {"jedna", "dva", "tri"}, {"10", "20", "5"})).thenDo([&](auto& k) {
    text_colour = cellColour(r.h.screen(), 1, 16);
    value_colour = cellColour(r.h.screen(), 28, 17);
    k.closeWindow();
  });
  r.run();
  EXPECT_EQ(text_colour, 7);
  EXPECT_EQ(value_colour, 7);
}

TEST(Chart, FractionalCountsAskForTheWholeColumnsOnly) {
  const struct {
    std::string count;
    int columns;
    int bars_right_edge_slot;
  } cases[] = {{"2.5", 2, 4}, {"3.5", 3, 6}};
  for (const auto& c : cases) {
    std::vector<std::string> texts, values;
    for (int i = 1; i <= c.columns; ++i) {
      texts.push_back("t" + std::to_string(i));
      values.push_back(std::to_string(i));
    }
    // One more text would be taken as the save answer, so the chart wait proves the count.
    const auto seen = chartOf(newGraphKeys(c.count, texts, values));
    EXPECT_EQ(seen.error_number, 0) << c.count;
    EXPECT_FALSE(seen.handler_message) << c.count;
    const float slots = std::stof(c.count) * 2 + 1;
    const int last_bar_x = static_cast<int>((640 / slots) * c.bars_right_edge_slot);
    EXPECT_NE(at(seen.frame, last_bar_x - 2, 424), 0) << c.count;
    EXPECT_EQ(at(seen.frame, 639, 424), 0) << c.count << ": the right-hand slots stay empty";
  }
}

TEST(Chart, ZeroValueIsOnePixelAndNegativeValueHangsDown) {
  const auto seen = chartOf(newGraphKeys("3", {"a", "b", "c"}, {"0", "10", "-20"}));
  // Column 1: value 0, one pixel high on the base line.
  EXPECT_EQ(at(seen.frame, 100, 425), 2);
  EXPECT_EQ(at(seen.frame, 100, 424), 0);
  EXPECT_EQ(at(seen.frame, 100, 426), 0);
  // Column 3: -20 at 40.5 px per unit hangs far below and is clipped at y 479; row 28
  // and 29 text cells are drawn over it.
  EXPECT_EQ(at(seen.frame, 460, 426), 4);
  EXPECT_EQ(at(seen.frame, 460, 479), 4);
  EXPECT_EQ(at(seen.frame, 460, 424), 0);
}

// A value so far below zero that its corner leaves the 16-bit range still hangs down.
TEST(Chart, AHugeNegativeValueHangsDownInsteadOfPointingUp) {
  const auto seen = chartOf(newGraphKeys("2", {"a", "b"}, {"405", "-99575"}));
  int column2_x = -1;
  for (int x = 320; x < 640 && column2_x < 0; ++x)
    if (at(seen.frame, x, 470) != 0) column2_x = x;
  ASSERT_GE(column2_x, 0) << "column 2 is not drawn below the base line";
  const int colour = at(seen.frame, column2_x, 470);
  EXPECT_EQ(at(seen.frame, column2_x, 425), colour);
  EXPECT_EQ(at(seen.frame, column2_x, 479), colour);
  for (int y = 16; y < 425; ++y)
    ASSERT_NE(at(seen.frame, column2_x, y), colour) << "column 2 reaches up to y " << y;
}

TEST(Chart, TwentyColumnsCutTextsToTwoCharacters) {
  std::vector<std::string> texts, values;
  for (int i = 1; i <= 20; ++i) {
    texts.push_back(std::string(static_cast<std::size_t>(1 + (i - 1) % 3), 'a' + (i - 1) % 26));
    values.push_back("1");
  }
  const auto seen = chartOf(newGraphKeys("20", texts, values));
  EXPECT_EQ(seen.error_number, 0);
  std::string expected;
  for (const auto& t : texts) expected += t.substr(0, 2);
  std::string row1 = seen.rows[0];
  row1.erase(std::remove(row1.begin(), row1.end(), ' '), row1.end());
  EXPECT_EQ(row1, expected);
}

TEST(Chart, FractionalCountCutsByItsOwnLimitAndLength) {
  // 1.2 columns: the limit P is 50 and the length Q is 45, so 48 characters stay whole
  // while 51 are cut to 45.
  const struct { std::size_t typed, shown; } cases[] = {{48, 48}, {51, 45}};
  for (const auto& c : cases) {
    const auto seen = chartOf(newGraphKeys("1.2", {std::string(c.typed, 'a')}, {"1"}));
    EXPECT_EQ(seen.error_number, 0);
    EXPECT_EQ(std::count(seen.rows[0].begin(), seen.rows[0].end(), 'a'), static_cast<long>(c.shown))
        << c.typed << " characters";
  }
}

TEST(Chart, FromThirtyTwoToFiftyTwoColumnsEveryTextIsEmpty) {
  for (const int n : {32, 52}) {
    std::vector<std::string> texts(static_cast<std::size_t>(n), "label"), values;
    for (int i = 0; i < n; ++i) values.push_back("1");
    const auto seen = chartOf(newGraphKeys(std::to_string(n), texts, values));
    EXPECT_EQ(seen.error_number, 0) << n;
    EXPECT_EQ(seen.rows[0], "") << n;
  }
}

TEST(Chart, ValueThatDoesNotFitRow28MovesToRow29AndScrolls) {
  std::vector<std::string> texts(10, "x"), values(10, "1");
  values[9] = "-0.1234567";
  const auto seen = chartOf(newGraphKeys("10", texts, values));
  EXPECT_EQ(seen.error_number, 0);
  // The new line on row 29 scrolled rows 1..29 up by one row: the values now stand on
  // row 27, the last one on row 28 (beside its own hanging bar), and the texts of row 1
  // are gone.
  EXPECT_EQ(seen.rows[27].substr(0, 10), "-.1234567 ");
  EXPECT_EQ(seen.rows[0].find('x'), std::string::npos);
  EXPECT_NE(seen.rows[26].find(" 1"), std::string::npos);
  // The base line of the bars moved up 16 pixels too.
  EXPECT_EQ(at(seen.frame, 40, 409), 2);
  EXPECT_EQ(at(seen.frame, 40, 410), 0);
}

TEST(Chart, FailuresReachTheHandlerWithTheirErrors) {
  const struct {
    std::string name;
    std::string keys;
    int error;
  } cases[] = {
      {"count 0", newGraphKeys("0", {}, {}), 11},
      {"empty count", newGraphKeys("", {}, {}), 11},
      {"count 0.4", newGraphKeys("0.4", {}, {}), 11},
      {"count -0.5", newGraphKeys("-0.5", {}, {}), 11},
      {"count -1", newGraphKeys("-1", {}, {}), 9},
      {"count 16384", newGraphKeys("16384", {}, {}), 9},
      {"count 40000", newGraphKeys("40000", {}, {}), 6},
      {"1e10 in column 1 of 10",
       newGraphKeys("10", std::vector<std::string>(10, "t"),
                    {"1e10", "1", "1", "1", "1", "1", "1", "1", "1", "1"}),
       5},
      {"largest value 1e-37", newGraphKeys("1", {"t"}, {"1e-37"}), 6},
  };
  for (const auto& c : cases) {
    const auto seen = chartOf(c.keys);
    EXPECT_TRUE(seen.handler_message) << c.name;
    EXPECT_EQ(seen.error_number, c.error) << c.name;
  }
}

TEST(Chart, FiftyThreeColumnsFailBeforeAnythingIsDrawn) {
  std::vector<std::string> texts(53, "t"), values(53, "1");
  ProgramRun r;
  int error = 0;
  console::ErrorPlace place;
  r.thenType(newGraphKeys("53", texts, values)).thenDo([&](auto& k) {
    error = r.h.console->errors().ErrorNumber();
    place = r.h.console->errors().place();
    k.closeWindow();
  });
  r.run();
  EXPECT_EQ(error, 5);
  // The failing statement is the chart's first: the label cut comes before any drawing.
  EXPECT_EQ(place.segment, static_cast<int>(app::Place::kChart));
  EXPECT_EQ(place.offset, 0);
}

}  // namespace
}  // namespace graf
