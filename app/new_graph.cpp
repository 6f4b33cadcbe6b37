/*
 * Asks for the column count, then every column's text, then every column's value. The texts have a
 * pass of their own, so each value can be asked for beside the text it belongs to.
 */
#include "app/counted_loop.h"
#include "app/program.h"
#include "console/numbers/arith.h"

namespace graf::app {

void Program::enterNewGraph() {
  enter(Place::kNewGraph);
  con_.ClearScreen();
  s_.MaxValue = 0;
  con_.InputLine("Pocet sloupcu", true, s_.ColumnCount);
  const int n = console::toInt16(s_.ColumnCount);
  // Both arrays are created before the loops, which store each answer straight into the element at
  // LoopIndex.
  createColumnArray(s_.ColumnValue, n);
  createColumnArray(s_.ColumnText, n);
  con_.ClearScreen();
  countedLoop(s_.LoopIndex, s_.ColumnCount, [&] {
    con_.PrintText("Vloz text sloupce cislo", false);
    con_.PrintNumber(s_.LoopIndex, true);
    con_.InputLine("", true, (*s_.ColumnText)(s_.LoopIndex));
    con_.ClearScreen();
  });
  countedLoop(s_.LoopIndex, s_.ColumnCount, [&] {
    con_.PrintText("Vloz hodnotu sloupce cislo", false);
    con_.PrintNumber(s_.LoopIndex, false);
    con_.PrintText("s textem ", false);
    con_.PrintText((*s_.ColumnText)(s_.LoopIndex), true);
    con_.InputLine("", true, (*s_.ColumnValue)(s_.LoopIndex));
    con_.ClearScreen();
  });
}

}  // namespace graf::app
