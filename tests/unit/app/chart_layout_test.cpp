/*
 * Checks the arithmetic that places a chart's labels and values in text columns against fixed
 * whole numbers. The functions take a number of slots and not of chart columns, so a helper
 * converts whole counts. Results are compared exactly, since a different floating-point precision
 * can move a text by one cell.
 */
#include "app/chart_layout.h"

#include <gtest/gtest.h>

#include "console/errors/errors.h"

namespace graf::app {
namespace {

// Two slots for each column and one more: 3 columns give the 7 of the worked example.
float slotsFor(int columns) {
  return static_cast<float>(columns * 2 + 1);
}

TEST(ChartLayout, LabelLimitAndLengthForEveryWholeColumnCount) {
  const struct {
    int from, to;
    int p, q;
  } rows[] = {
      {1, 1, 50, 51}, {2, 2, 30, 30}, {3, 3, 20, 21}, {4, 4, 14, 16},  {5, 5, 12, 13},
      {6, 6, 10, 10}, {7, 7, 8, 9},   {8, 8, 6, 7},   {9, 9, 6, 6},    {10, 10, 4, 6},
      {11, 11, 4, 5}, {12, 12, 4, 4}, {13, 14, 2, 4}, {15, 17, 2, 3},  {18, 19, 2, 2},
      {20, 22, 0, 2}, {23, 31, 0, 1}, {32, 39, 0, 0}, {40, 52, -2, 0}, {53, 60, -2, -1},
  };
  for (const auto& r : rows) {
    for (int n = r.from; n <= r.to; ++n) {
      EXPECT_EQ(labelLimit(slotsFor(n)), r.p) << n << " columns";
      EXPECT_EQ(labelLength(slotsFor(n)), r.q) << n << " columns";
    }
  }
}

TEST(ChartLayout, FractionalCountCanLetTheLimitExceedTheLength) {
  // 1.2 columns: 3.4 slots, w = 3, P = 50, Q = 45.
  const float slots = 1.2f * 2 + 1;
  EXPECT_EQ(labelLimit(slots), 50);
  EXPECT_EQ(labelLength(slots), 45);
}

TEST(ChartLayout, ColumnsOfTheWorkedExample) {
  // 3 columns jedna, dva, tri with 10, 20, 5.
  EXPECT_EQ(textColumn(7, 1, 5), 16);
  EXPECT_EQ(textColumn(7, 2, 3), 40);
  EXPECT_EQ(textColumn(7, 3, 3), 63);
  EXPECT_EQ(valueColumn(7, 1, 2), 16);
  EXPECT_EQ(valueColumn(7, 2, 2), 39);
  EXPECT_EQ(valueColumn(7, 3, 1), 62);
}

TEST(ChartLayout, ExtendedPrecisionDecidesTheTies) {
  // Exact arithmetic would give 40 for the first two.
  EXPECT_EQ(textColumn(7, 2, 4), 39);
  EXPECT_EQ(valueColumn(7, 2, 1), 39);
  EXPECT_EQ(textColumn(7, 2, 3), 40);
}

TEST(ChartLayout, TextColumnStaysOnTheScreenAndValueColumnMayNot) {
  // 52 is the last count in the table above whose label length is not negative.
  for (int n = 1; n <= 52; ++n) {
    for (int i = 1; i <= n; ++i) {
      const int q = std::max(0, labelLength(slotsFor(n)));
      const int t = textColumn(slotsFor(n), static_cast<float>(i), q);
      EXPECT_GE(t, 3);
      EXPECT_LE(t + q - 1, 80);
    }
  }
  // Screen columns start at 1, so 0 is off the left edge; 10000000000 has eleven digits.
  EXPECT_EQ(valueColumn(21, 1, 11), 0) << "1e10 in column 1 of 10";
}

}  // namespace
}  // namespace graf::app
