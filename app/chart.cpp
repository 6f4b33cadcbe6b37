#include "app/chart_layout.h"
#include "app/counted_loop.h"
#include "app/program.h"
#include "console/numbers/arith.h"

namespace graf::app {

namespace {

using console::divide;
using console::Ext;
using console::store;
using console::toInt16;

// The first k characters of a text; a negative k is error 5.
std::string left(const std::string& text, int k) {
  if (k < 0) console::raiseError(console::kIllegalFunctionCall);
  return text.substr(0, static_cast<std::size_t>(k));
}

}  // namespace

// Every formula is evaluated in extended precision in exactly the order written; a result
// is rounded to single precision where it is stored or handed to the screen.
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
    std::string& label = text(I);
    if (static_cast<std::int32_t>(label.size()) > labelLimit(s_.SlotCount)) {
      label = left(label, labelLength(s_.SlotCount));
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

    con_.MoveCursor(1, textColumn(s_.SlotCount, I, static_cast<int>(text(I).size())));
    con_.PrintText(text(I), true);

    s_.DigitCount = 0;
    s_.DigitRest = value(I);
    while (s_.DigitRest >= 1) {
      s_.DigitCount = store(Ext{s_.DigitCount} + 1);
      s_.DigitRest = store(divide(s_.DigitRest, 10));
    }
    con_.MoveCursor(28, valueColumn(s_.SlotCount, I, s_.DigitCount));
    con_.PrintNumber(value(I), true);
  });

  FlushKeys();
  WaitForKey();
}

}  // namespace graf::app
