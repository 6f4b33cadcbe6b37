#pragma once

// The value rules of arith.h written once for any extended type, so that the native x87
// type and the software one can be compared rule by rule. Each gives its result, or the
// number of the error it raises.

#include <cmath>
#include <cstdint>
#include <limits>

#include "console/errors/errors.h"

namespace graf::console::rules {

template <typename T>
struct Outcome {
  T value{};
  int error = 0;  // 0, or the error number raised instead of a value
};

// Halfway between the largest single and the next power of two: from here upward a value
// rounds to infinity, below it to the largest single.
inline constexpr double kSingleOverflow = 0x1p128 - 0x1p103;

template <typename X>
Outcome<float> single(X x) {
  using std::fabs;
  if (!(fabs(x) < X{kSingleOverflow})) return {0, kOverflow};  // also NaN and infinities
  return {static_cast<float>(x)};
}

// Nearest whole number, an exact half to the even neighbour. Worked out from floor so that
// it does not depend on the rounding mode of the floating-point unit.
template <typename X>
X nearestEven(X x) {
  using std::floor;
  const X below = floor(x);
  const X fraction = x - below;  // exact: x and below share their leading bits
  if (fraction > X{0.5}) return below + X{1};
  if (fraction < X{0.5}) return below;
  return floor(below / X{2}) * X{2} == below ? below : below + X{1};
}

// Rounds and checks the range in one place for both integer widths; values too large to
// be near either range are refused before any rounding.
template <typename Int, typename X>
Outcome<Int> nearestInt(X x) {
  using std::fabs;
  if (!(fabs(x) < X{0x1p40})) return {0, kOverflow};  // NaN fails this test as well
  const X rounded = nearestEven(x);
  if (rounded < X{std::numeric_limits<Int>::min()} ||
      rounded > X{std::numeric_limits<Int>::max()}) {
    return {0, kOverflow};
  }
  return {static_cast<Int>(rounded)};
}

template <typename X>
Outcome<X> quotient(X a, X b) {
  using std::isfinite;
  using std::isnan;
  if (isnan(a) || isnan(b)) return {X{}, kOverflow};
  if (b == X{0}) return {X{}, a == X{0} ? kOverflow : kDivisionByZero};
  const X q = a / b;
  if (!isfinite(q)) return {X{}, kOverflow};
  return {q};
}

}  // namespace graf::console::rules
