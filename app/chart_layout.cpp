/*
 * Turns the chart's slot count into label sizes and screen columns, sharing out an 80-column text
 * row.
 */
#include "app/chart_layout.h"

#include "console/numbers/arith.h"

namespace graf::app {

using console::divide;
using console::Ext;
using console::toInt16;

std::int32_t labelLimit(float slot_count) {
  const std::int32_t w = console::toInt32(slot_count);
  // Dividing before doubling matters: for 7 slots 80 / 7 is 11 and the limit 20, while
  // labelLength() rounds 20.86 to 21.
  return console::divideInt32(80, w) * 2 - 2;
}

int labelLength(float slot_count) {
  return toInt16(divide(80, slot_count) * 2 - 2);
}

int textColumn(float slot_count, float index, int length) {
  const Ext W = slot_count, I = index, L = length;
  return toInt16(console::floorOf(divide(80, W) * (2 * I - 1) - L / 2 + divide(40, W)) + 2);
}

int valueColumn(float slot_count, float index, float digit_count) {
  const Ext W = slot_count, I = index, D = digit_count;
  return toInt16(divide(80, W) * (2 * I - 1) - D / 2 + divide(40, W));
}

}  // namespace graf::app
