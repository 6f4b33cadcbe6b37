#include "console/numbers/arith.h"

#include <cmath>

#include "console/errors/errors.h"

namespace graf::console {

namespace {

// Halfway between the largest single and the next power of two: from here upward a value
// rounds to infinity, below it to the largest single.
constexpr Ext kSingleOverflow = 0x1p128L - 0x1p103L;

// Nearest whole number, an exact half to the even neighbour. Worked out from floor so that
// it does not depend on the rounding mode of the floating-point unit.
Ext nearestEven(Ext x) {
  const Ext below = std::floor(x);
  const Ext fraction = x - below;  // exact: x and below share their leading bits
  if (fraction > 0.5L) return below + 1;
  if (fraction < 0.5L) return below;
  return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

// Rounds and checks the range in one place for both integer widths; values too large to
// be near either range are refused before any rounding.
template <typename Int>
Int toIntNearest(Ext x) {
  constexpr Ext kFar = 0x1p40L;
  if (!(std::fabs(x) < kFar)) raiseError(kOverflow);  // NaN fails this test as well
  const Ext rounded = nearestEven(x);
  if (rounded < static_cast<Ext>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<Ext>(std::numeric_limits<Int>::max())) {
    raiseError(kOverflow);
  }
  return static_cast<Int>(rounded);
}

}  // namespace

float store(Ext x) {
  if (!(std::fabs(x) < kSingleOverflow)) raiseError(kOverflow);  // also NaN and infinities
  return static_cast<float>(x);
}

std::int16_t toInt16(Ext x) {
  return toIntNearest<std::int16_t>(x);
}

std::int32_t toInt32(Ext x) {
  return toIntNearest<std::int32_t>(x);
}

Ext divide(Ext a, Ext b) {
  if (std::isnan(a) || std::isnan(b)) raiseError(kOverflow);
  if (b == 0) raiseError(a == 0 ? kOverflow : kDivisionByZero);
  const Ext quotient = a / b;
  if (!std::isfinite(quotient)) raiseError(kOverflow);
  return quotient;
}

Ext floorOf(Ext x) {
  return std::floor(x);
}

std::int32_t divideInt32(std::int32_t a, std::int32_t b) {
  if (b == 0) raiseError(kDivisionByZero);
  // The one quotient that does not fit: -2^31 / -1.
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) raiseError(kOverflow);
  return a / b;
}

}  // namespace graf::console
