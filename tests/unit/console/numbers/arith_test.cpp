/*
 * Checks the arithmetic helpers at the edges of their ranges. toInt16, toInt32 and store turn an
 * extended-precision value into a narrower type, rounding to nearest with ties to even, and raise
 * an overflow error when the rounded result does not fit. divide and divideInt32 raise errors for
 * quotients that have no valid result, and floorOf rounds down without leaving Ext. The last test
 * combines several of them in a layout formula whose outcome depends on the extra precision.
 */
#include "console/numbers/arith.h"

#include <gtest/gtest.h>

#include "support/error_of.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "console/errors/errors.h"

namespace graf::console {
namespace {

// NaN makes ordered comparisons false, so a check of the form "x > limit" lets it through. The
// tables include it to make sure it ends in an error.
constexpr Ext kNaN = std::numeric_limits<Ext>::quiet_NaN();
constexpr Ext kInfinity = std::numeric_limits<Ext>::infinity();

using graf::testing::errorOf;

TEST(ToInt16, RoundsToNearestWithHalvesToEvenAndRefusesOutsideRange) {
  const struct {
    Ext x;
    std::optional<std::int16_t> expected;  // none: error 6
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-2.5, -2},
      {-1.5, -2},
      {0.49999, 0},
      {1.5000001, 2},
      {-7.6, -8},
      {32767.4, 32767},
      {32766.5, 32766},
      {-32768.5, -32768},
      {Ext{0.5} - 0x1p-65, 0},  // the largest value below a half, only in extended precision
      {32767.5, std::nullopt},
      {-32768.6, std::nullopt},
      {1e30, std::nullopt},
      {kNaN, std::nullopt},
      {kInfinity, std::nullopt},
      {-kInfinity, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.expected) {
      EXPECT_EQ(toInt16(c.x), *c.expected) << static_cast<double>(c.x);
    } else {
      EXPECT_EQ(errorOf([&] { toInt16(c.x); }), kOverflow) << static_cast<double>(c.x);
    }
  }
}

// The same rule at 32 bits: 2147483646.5 goes down to the even neighbour, and 2147483647.5 would
// go up to 2147483648, one past the largest value.
TEST(ToInt32, RoundsToNearestWithHalvesToEvenAndRefusesOutsideRange) {
  const struct {
    Ext x;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {40000.5, 40000},
      {2147483646.5, 2147483646},
      {-2147483648.5, std::numeric_limits<std::int32_t>::min()},
      {2147483647.4, 2147483647},
      {2147483647.5, std::nullopt},
      {-2147483648.6, std::nullopt},
      {1e10, std::nullopt},
      {kNaN, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.expected) {
      EXPECT_EQ(toInt32(c.x), *c.expected) << static_cast<double>(c.x);
    } else {
      EXPECT_EQ(errorOf([&] { toInt32(c.x); }), kOverflow) << static_cast<double>(c.x);
    }
  }
}

// The conversion has to go from Ext to single in one step. By way of double, 1 + 2^-24 + 2^-60
// would lose its last term, become an exact tie and round down to 1. Values too small for a single
// become 0 or a denormal without an error.
TEST(Store, RoundsToNearestSingleAndRefusesBeyondItsRange) {
  // Halfway between the largest float, 2^128 - 2^104, and 2^128. The tie goes to the even side,
  // which is 2^128, so the edge itself overflows. The value 2^64 lower is the next one down in
  // extended precision and still rounds to the largest float.
  const Ext kOverflowEdge = Ext{0x1p128} - 0x1p103;
  const struct {
    Ext x;
    std::optional<float> expected;
  } cases[] = {
      {1.0 + 0x1p-24, 1.0f},                            // tie to even, down
      {1.0 + 0x3p-24, 1.0f + 0x1p-22f},                 // tie to even, up
      {Ext{1.0} + 0x1p-24 + 0x1p-60, 1.0f + 0x1p-23f},  // just above the tie
      {kOverflowEdge - 0x1p64, std::numeric_limits<float>::max()},
      {-(kOverflowEdge - 0x1p64), -std::numeric_limits<float>::max()},
      {0x1.8p-149, 0x1p-148f},  // a denormal single, tie to even
      {1e-40, 1e-40f},          // a denormal single
      {1e-50, 0.0f},
      {kOverflowEdge, std::nullopt},
      {-kOverflowEdge, std::nullopt},
      {1e39, std::nullopt},
      {kNaN, std::nullopt},
      {kInfinity, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.expected) {
      EXPECT_EQ(store(c.x), *c.expected) << static_cast<double>(c.x);
    } else {
      EXPECT_EQ(errorOf([&] { store(c.x); }), kOverflow) << static_cast<double>(c.x);
    }
  }
}

// 0/0 counts as overflow, not as division by zero, so the dividend matters when the divisor is 0.
// A finite pair can overflow too: the largest Ext divided by 0.5 has no finite result.
TEST(Divide, ZeroDivisorGivesDivisionByZeroUnlessTheDividendIsZeroToo) {
  const Ext largest = std::numeric_limits<Ext>::max();
  const struct {
    Ext a, b;
    int error;
  } cases[] = {
      {1, 0, kDivisionByZero},   {-5, 0, kDivisionByZero}, {0, 0, kOverflow},
      {largest, 0.5, kOverflow}, {kNaN, 1, kOverflow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { divide(c.a, c.b); }), c.error)
        << static_cast<double>(c.a) << " / " << static_cast<double>(c.b);
  }
  EXPECT_EQ(divide(405, 20), 20.25);
  EXPECT_EQ(divide(0, -3), 0);
}

// The fraction is dropped, not floored: -7/2 is -3.5 and gives -3, where a floor would give -4.
TEST(DivideInt32, TruncatesTowardZero) {
  const struct {
    std::int32_t a, b, expected;
  } cases[] = {{80, 7, 11}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {0, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(divideInt32(c.a, c.b), c.expected) << c.a << "/" << c.b;
}

TEST(DivideInt32, ZeroDivisorAndTheOneOverflowingQuotientAreErrors) {
  EXPECT_EQ(errorOf([] { divideInt32(5, 0); }), kDivisionByZero);
  // The quotient would be 2147483648, one more than the type holds. In C++ that division is
  // undefined, so it has to be caught before it is carried out.
  EXPECT_EQ(errorOf([] { divideInt32(std::numeric_limits<std::int32_t>::min(), -1); }), kOverflow);
}

// Negative values go down, so -0.5 gives -1. Ext{38} - 2^-58 is the last value below 38; as a
// double it would already be 38. 1e30 is beyond 64-bit integers, so the result cannot pass through
// one.
TEST(FloorOf, GivesTheLargestWholeNumberNotAbove) {
  const struct {
    Ext x, expected;
  } cases[] = {{2.7, 2}, {-0.5, -1}, {-3, -3}, {Ext{38} - 0x1p-58, 37}, {1e30, 1e30}};
  for (const auto& c : cases) EXPECT_EQ(floorOf(c.x), c.expected) << static_cast<double>(c.x);
}

// The middle column of a three-column chart: the exact values are 38 (text column before
// the + 2) and 39.5 (value column), but the extended-precision quotients land just below
// both, and the chart's label positions depend on that.
TEST(ExtendedPrecision, ChartLabelTiesRoundDifferentlyThanInDouble) {
  // 80/7 is about 11.43. Three slots less 2 plus half a slot is 34.29 - 2 + 5.71 = 38 on paper,
  // but here it falls just short, so the floor is 37 and the column 39.
  const Ext slot = divide(80, 7);
  const Ext half_slot = divide(40, 7);
  const Ext text_column = floorOf(slot * 3 - Ext{4} / 2 + half_slot) + 2;
  const Ext value_column = slot * 3 - Ext{1} / 2 + half_slot;
  EXPECT_EQ(text_column, 39);
  // Just under 39.5 there is no tie, and the nearest whole number is 39.
  EXPECT_EQ(toInt16(value_column), 39);

  // The same formulas in double reach 38 and 39.5, so the floor keeps 38 and the tie goes to the
  // even 40. Both columns move by one, which is why Ext cannot be replaced by double.
  const double slot_double = 80.0 / 7;
  const double half_slot_double = 40.0 / 7;
  EXPECT_EQ(std::floor(slot_double * 3 - 4.0 / 2 + half_slot_double) + 2, 40);
  EXPECT_EQ(toInt16(slot_double * 3 - 1.0 / 2 + half_slot_double), 40);
}

}  // namespace
}  // namespace graf::console
