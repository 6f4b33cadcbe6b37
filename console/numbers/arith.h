#pragma once

// The value rules in one place: every operation of an expression is carried out in
// extended precision and rounded to single precision only when it is stored.

#include <cfloat>
#include <cstdint>
#include <limits>

#include "console/numbers/soft_extended.h"

// The x87 80-bit type where the compiler's long double is that type, unless the build
// asks for the software one (-DGRAF_SOFT_EXTENDED=ON).
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define GRAF_X87_EXTENDED 1
#endif

namespace graf::console {

// A 64-bit significand, rounded to nearest with ties to even.
#if defined(GRAF_X87_EXTENDED) && !defined(GRAF_SOFT_EXTENDED)
using Ext = long double;
#else
using Ext = SoftExtended;
#endif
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
