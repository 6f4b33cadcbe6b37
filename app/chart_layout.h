#pragma once

// Where the chart puts its labels. Each formula is evaluated in extended precision in
// exactly the order written: the label columns depend on where intermediates round.

#include <cstdint>

namespace graf::app {

// P: the label limit, in 32-bit integer arithmetic.
std::int32_t labelLimit(float slot_count);
// Q: the label length a text longer than P is cut to; may be negative.
int labelLength(float slot_count);
// The text column of column `index` for a label of `length` characters.
int textColumn(float slot_count, float index, int length);
// The value column of column `index` for a value with `digit_count` integer digits.
int valueColumn(float slot_count, float index, float digit_count);

}  // namespace graf::app
