/*
 * Turns the outcomes of the rules templates into plain values or raised errors; floorOf and
 * divideInt32 work without them.
 */
#include "console/numbers/arith.h"

#include <cmath>

#include "console/errors/errors.h"
#include "console/numbers/extended_rules.h"

namespace graf::console {

namespace {

template <typename T>
T valueOrRaise(const rules::Outcome<T>& outcome) {
  if (outcome.error != 0) raiseError(outcome.error);
  return outcome.value;
}

}  // namespace

float store(Ext x) {
  return valueOrRaise(rules::single(x));
}

std::int16_t toInt16(Ext x) {
  // 2.5 gives 2 and 3.5 gives 4; 32767.5 rounds to 32768 and raises kOverflow.
  return valueOrRaise(rules::nearestInt<std::int16_t>(x));
}

std::int32_t toInt32(Ext x) {
  return valueOrRaise(rules::nearestInt<std::int32_t>(x));
}

Ext divide(Ext a, Ext b) {
  return valueOrRaise(rules::quotient(a, b));
}

Ext floorOf(Ext x) {
  using std::floor;
  // Unqualified, so argument-dependent lookup can find a software type's floor beside std::floor.
  return floor(x);
}

std::int32_t divideInt32(std::int32_t a, std::int32_t b) {
  if (b == 0) raiseError(kDivisionByZero);
  // The one quotient that does not fit: -2^31 / -1.
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) raiseError(kOverflow);
  return a / b;
}

}  // namespace graf::console
