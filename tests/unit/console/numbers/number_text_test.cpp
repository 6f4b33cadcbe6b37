/*
 * Pins the exact strings NumberToText produces for chosen singles, through one table and one loop
 * that compares whole strings, so the leading blank or minus counts too.
 */
#include "console/numbers/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace graf::console {
namespace {

TEST(NumberToText, WritesSignPositionAndSevenDigitBodyInFixedOrExponentForm) {
  const struct {
    // The literal is rounded to a single first, and the expected text follows the stored value:
    // 999999.95f is held as 999999.9375, so seven digits give 999999.9, not 1000000.
    float value;
    std::string text;
  } cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {5.0f, " 5"},
      {10.0f, " 10"},
      {12.5f, " 12.5"},
      {-3.0f, "-3"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {0.1f, " .1"},
      {0.001f, " .001"},
      {100.0f, " 100"},
      {1234567.0f, " 1234567"},
      {1000000.5f, " 1000001"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {123456789.0f, " 1.234568E+08"},
      {12345.67f, " 12345.67"},
      {999999.95f, " 999999.9"},
      {1E+20f, " 1E+20"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {0.0000001234f, " 1.234E-07"},
      {0.001234567f, " 1.234567E-03"},
      {1E-10f, " 1E-10"},
      {3.4E+38f, " 3.4E+38"},
      // Edge cases around the rounding and the choice of form.
      {9999999.5f, " 1E+07"},  // stored as 10000000
      {1000000.0f, " 1000000"},
      {1000000.4375f, " 1000000"},  // 8th digit 4: down, whatever follows
      {9999999.0f, " 9999999"},
      {1.99999988f, " 2"},  // carry out of 9999999
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {0.000123f, " .000123"},
      {-1.234568E-38f, "-1.234568E-38"},  // the longest text
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports every row that differs.
  for (const auto& c : cases) EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace graf::console
