#pragma once

// The value rules in one place: every operation of an expression is carried out in
// extended precision and rounded to single precision only when it is stored.

#include <cstdint>
#include <limits>

namespace graf::console {

// The x87 80-bit type: a 64-bit significand, rounded to nearest with ties to even.
using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64,
              "the chart's label columns depend on 64-bit-significand intermediates");

// Rounds to single precision (nearest, ties to even); error 6 beyond its range or for a
// value without a defined result.
float store(Ext x);

// Nearest integer, ties to even; error 6 outside the signed 16-bit / 32-bit range.
std::int16_t toInt16(Ext x);
std::int32_t toInt32(Ext x);

// a / b: error 11 for a non-zero value divided by zero, error 6 for 0 / 0 and for a
// result beyond the extended range.
Ext divide(Ext a, Ext b);

// The largest whole number not above x; stays a number.
Ext floorOf(Ext x);

// 32-bit integer division, truncating toward zero; error 11 for a divisor of 0.
std::int32_t divideInt32(std::int32_t a, std::int32_t b);

}  // namespace graf::console
