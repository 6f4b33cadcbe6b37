#include "console/numbers/number_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors/errors.h"
#include "support/error_of.h"

namespace graf::console {
namespace {

struct Case {
  std::string_view text;
  float value;
  std::size_t end;
  int error = 0;  // the error raised instead of a result
};

Case raises(std::string_view text, int error) {
  return {text, 0, 0, error};
}

void check(const Case& c, std::size_t start = 0) {
  SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" from " << start);
  const NumberReading reading = readNumber(c.text, start);
  if (const auto* refused = std::get_if<NumberRefused>(&reading)) {
    EXPECT_EQ(refused->error, c.error);
    return;
  }
  const auto& read = std::get<NumberRead>(reading);
  EXPECT_EQ(c.error, 0) << "read " << read.value << " instead of an error";
  // Bits, so that -0 and +0 differ and denormals compare exactly.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read.value), std::bit_cast<std::uint32_t>(c.value))
      << read.value << " instead of " << c.value;
  EXPECT_EQ(read.end, c.end);
}

TEST(TextToNumber, ReadsTheAnswersOfANumberPrompt) {
  const Case cases[] = {
      {"abc", 0, 0},  // nothing read: the caller's separator test refuses it
      raises("1e50", kOverflow),
      {"-0", 0, 2},  // +0, not -0
      {"12 34", 1234, 5},
      {"1,5", 1, 1},
      {"1.5", 1.5f, 3},
      {"&H10", 16, 4},
      raises("1.5%", kTypeMismatch),
      {"e", 0, 1},
      {"12abc", 12, 2},
      {"1.2.3", 1.2f, 3},
      {"  12  , 5", 12, 6},
  };
  for (const auto& c : cases) check(c);
}

TEST(TextToNumber, ReadsDecimalForms) {
  const Case cases[] = {
      {"", 0, 0},
      {"-", 0, 1},
      {".", 0, 1},
      {"D5", 0, 2},
      {"5E", 5, 2},
      {"5e+", 5, 3},
      {"- 5", -5, 3},
      {"+7", 7, 2},
      {"1 2 . 5 E 1", 125, 11},
      {"1\r2", 12, 3},  // a carriage return is a blank inside a decimal number
      {"12\r", 12, 2},  // but not one to pass over after it
      {"1.5D2", 150, 5},
      {"2.5e-1", 0.25f, 6},
      {".5", 0.5f, 2},
      {"000.00100", 0.001f, 9},
      {"--5", 0, 1},
      {"5 E x", 5, 4},
      {"1e", 1, 2},
      {"\t\n 42 \t\n", 42, 8},
  };
  for (const auto& c : cases) check(c);
}

TEST(TextToNumber, RoundsThroughDoubleToTheNearestSingle) {
  const Case cases[] = {
      {"3.4E+38", 3.4E+38f, 7},
      {"-3.4E+38", -3.4E+38f, 8},
      {"340282346638528859811704183484516925440", 3.40282347e38f, 39},  // the largest
      raises("1e39", kOverflow),
      raises("-1e39", kOverflow),
      raises("340282356779733661637539395458142568448", kOverflow),  // 2^128 - 2^103
      raises("1e308000", kOverflow),
      raises("2e308", kOverflow),  // beyond double
      // Just below the edge in text, but the double is the edge itself.
      raises("340282356779733661637539395458142568447", kOverflow),
      {"340282356779733623858607532500980858880", 3.40282347e38f, 39},  // the double below
      {"1E-40", 1E-40f, 5},                                             // a denormal
      {"1E-45", 0x1p-149f, 5},
      {"1E-50", 0, 5},
      {"-1E-50", 0, 6},  // any zero reads as +0
      {"1E-400", 0, 6},
      {"1e-310", 0, 6},  // a denormal double
      {"0e999999999999999", 0, 17},
      // Decimal to double to single: the double lands on a tie, broken to even, although
      // the text lies below the tie.
      {"1.00000017881393432617186", 1.0f + 0x1p-22f, 25},
      // Only 18 significant digits count. The double rounds up to that tie from
      // 1.000000178813934215149... upward: 18 digits reach it, the 19th does not count.
      {"1.00000017881393422", 1.0f + 0x1p-22f, 19},
      {"1.000000178813934216", 1.0f + 0x1p-23f, 20},
      {"1.000000178813934215149572537484345957636833190917968751", 1.0f + 0x1p-23f, 56},
      {"123456789012345678999e-3", 123456789012345678e0f, 24},
  };
  for (const auto& c : cases) check(c);
  EXPECT_EQ(std::fpclassify(TextToNumber("1E-40").value), FP_SUBNORMAL);
}

TEST(TextToNumber, ReadsRadixFormsAsSixteenOrThirtyTwoBitPatterns) {
  const Case cases[] = {
      {"&HFFFF", -1, 6},
      {"&H7FFF", 32767, 6},
      {"&H8000", -32768, 6},
      {"&H10000", 65536, 7},
      {"&HFFFFFFFF", -1, 10},
      {"&H7FFFFFFF", 2147483648.0f, 10},
      {"&O17", 15, 4},
      {"&o17", 15, 4},
      {"&17", 15, 3},
      {"&h1f", 31, 4},
      {"&H-10", -16, 5},
      {"&", 0, 1},
      {"&H", 0, 2},
      {"&O8", 0, 2},
      {" \t\n&H1F", 31, 7},  // blanks before the ampersand are skipped
      {"&H1 0", 1, 4},       // no blanks inside a radix form
      {"&H00000000000010", 16, 16},
      raises("&H100000000", kOverflow),  // more than 32 bits
  };
  for (const auto& c : cases) check(c);
}

TEST(TextToNumber, TypeSuffixMustFitTheNumber) {
  const Case cases[] = {
      {"12%", 12, 3},
      {"12 %", 12, 4},
      {"12% x", 12, 4},
      {"-32768%", -32768, 7},
      {"32767%", 32767, 6},
      {"40000&", 40000, 6},
      {"2147483647&", 2147483648.0f, 11},
      {"-2147483648&", -2147483648.0f, 12},
      {"1.5!", 1.5f, 4},
      {"1e3#", 1000, 4},
      {"&HFFFF%", -1, 7},
      {"&H10000&", 65536, 8},
      {"&&", 0, 2},
      {"%", 0, 1},
      raises("1.5%", kTypeMismatch),
      raises("40000%", kTypeMismatch),
      raises("-32769%", kTypeMismatch),
      raises("1E2%", kTypeMismatch),
      raises("1.&", kTypeMismatch),
      raises("2147483648&", kTypeMismatch),
      raises("&H10000%", kTypeMismatch),
      raises("99999999999999999999999%", kTypeMismatch),
  };
  for (const auto& c : cases) check(c);
}

TEST(TextToNumber, RaisesWhatRefusesTheNumber) {
  EXPECT_EQ(testing::errorOf([] { TextToNumber("1e50"); }), kOverflow);
  EXPECT_EQ(testing::errorOf([] { TextToNumber("1.5%"); }), kTypeMismatch);
  EXPECT_EQ(TextToNumber(" 12 ").value, 12.0f);
}

TEST(TextToNumber, StartsAtTheGivenPosition) {
  check({"a,12 x", 12, 5}, 2);
  check({"12", 0, 2}, 2);
  check({"12", 0, 2}, 99);
}

}  // namespace
}  // namespace graf::console
