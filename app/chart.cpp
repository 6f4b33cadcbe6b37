#include "app/counted_loop.h"
#include "app/program.h"
#include "console/arith.h"

namespace graf::app {

namespace {

using console::divide;
using console::Ext;
using console::floorOf;
using console::store;
using console::toInt16;
using console::toInt32;

// The first k characters of a text; a negative k is error 5.
std::string left(const std::string& text, int k) {
  if (k < 0) console::raise(console::kIllegalFunctionCall);
  return text.substr(0, static_cast<std::size_t>(k));
}

}  // namespace

// Every formula below is evaluated in extended precision in exactly the order written:
// the label columns of the chart depend on where its intermediate results round.
void Program::drawChart() {
  enter(Place::kChart);
  auto& text = *s_.ColumnText;
  auto& value = *s_.ColumnValue;
  float& I = s_.LoopIndex;

  countedLoop(I, s_.ColumnCount, [&] {
    if (value(I) > s_.MaxValue) s_.MaxValue = value(I);
  });
  s_.SlotCount = store(Ext{s_.ColumnCount} * 2 + 1);

  countedLoop(I, s_.ColumnCount, [&] {
    const std::int32_t w = toInt32(s_.SlotCount);
    const std::int32_t label_limit = console::divideInt32(80, w) * 2 - 2;
    std::string& label = text(I);
    if (static_cast<std::int32_t>(label.size()) > label_limit) {
      const int label_length = toInt16(divide(80, s_.SlotCount) * 2 - 2);
      label = left(label, label_length);
    }
  });

  s_.BarScale = store(divide(405, s_.MaxValue));
  con_.SetTextColor(7);

  countedLoop(I, s_.ColumnCount, [&] {
    const Ext W = s_.SlotCount;
    const Ext V = value(I);
    const float x1 = store(divide(640, W) * (2 * Ext{I} - 1));
    const float y1 = store(425 - (V * s_.BarScale));
    const float x2 = store(divide(640, W) * (2 * Ext{I}));
    const float y2 = 425;
    con_.FillBox(x1, y1, x2, y2, toInt16(Ext{I} + 1));

    const Ext L = static_cast<Ext>(text(I).size());
    const int t = toInt16(floorOf(divide(80, W) * (2 * Ext{I} - 1) - L / 2 + divide(40, W)) + 2);
    con_.MoveCursor(1, t);
    con_.PrintText(text(I), true);

    s_.DigitCount = 0;
    s_.DigitRest = value(I);
    while (s_.DigitRest >= 1) {
      s_.DigitCount = store(Ext{s_.DigitCount} + 1);
      s_.DigitRest = store(divide(s_.DigitRest, 10));
    }
    const int v =
        toInt16(divide(80, W) * (2 * Ext{I} - 1) - Ext{s_.DigitCount} / 2 + divide(40, W));
    con_.MoveCursor(28, v);
    con_.PrintNumber(value(I), true);
  });

  FlushKeys();
  WaitForKey();
}

}  // namespace graf::app
