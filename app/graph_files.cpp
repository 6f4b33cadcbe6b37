#include <string>
#include <utility>

#include "app/counted_loop.h"
#include "app/program.h"
#include "console/numbers/arith.h"

namespace graf::app {

namespace {

using console::FileMode;

std::string firstCharacters(const std::string& text, std::size_t k) {
  return text.substr(0, k);
}

// Byte 26 would end the file for the load, losing every later field: it is the one byte
// a saved text cannot carry, so it is left out.
constexpr char kEndOfFileMark = 26;

// A text that holds a comma is saved between double quotes: unquoted, the comma would
// end its field when the file is read back and shift every later field by one line.
std::string savedForm(std::string text) {
  std::erase(text, kEndOfFileMark);
  if (text.find(',') == std::string::npos) return text;
  return '"' + text + '"';
}

}  // namespace

void Program::saveQuestion() {
  for (;;) {
    enter(Place::kSaveQuestion);
    con_.ClearScreen();
    con_.SetTextColor(4);
    con_.MoveCursor(15, 30);
    if (s_.MenuChoice == "1") con_.InputLine("Chces graf ulozit? ", false, s_.SaveAnswer);
    const char f = s_.SaveAnswer.empty() ? '\0' : s_.SaveAnswer[0];
    if (f == 'n' || f == 'N') return;
    if (f == 'A' || f == 'a') {
      saveGraph();
      return;
    }
    if (s_.MenuChoice == "2") return;
  }
}

void Program::saveGraph() {
  enter(Place::kSave);
  con_.ClearScreen();
  con_.SetTextColor(4);
  con_.MoveCursor(14, 18);
  con_.PrintText("Vloz jmeno souboru bez koncovky. (8 pismen)", true);
  con_.MoveCursor(16, 30);
  con_.InputLine("", true, s_.SaveAnswer);
  s_.SaveAnswer = firstCharacters(s_.SaveAnswer, 8);
  con_.ClearScreen();
  con_.OpenFile(s_.SaveAnswer + ".grf", 1, FileMode::kOutput);
  con_.WriteItem(1, s_.ColumnCount);
  countedLoop(s_.LoopIndex, s_.ColumnCount, [&] {
    con_.WriteItem(1, savedForm((*s_.ColumnText)(s_.LoopIndex)));
    con_.WriteItem(1, (*s_.ColumnValue)(s_.LoopIndex));
  });
  // File number 1 stays open: the reset at the menu top writes it back and closes it.
}

void Program::loadGraph() {
  enter(Place::kLoad);
  con_.ClearScreen();
  std::string file_name;
  if (first_graph_.empty()) {
    con_.MoveCursor(14, 20);
    con_.PrintText("Vloz nazev souboru bez koncovky. (8 pismen)", true);
    con_.MoveCursor(16, 20);
    con_.InputLine("", true, s_.LoadName);
    s_.LoadName = firstCharacters(s_.LoadName, 8);
    file_name = s_.LoadName + ".grf";
  } else {
    // Taken once: a graph that fails to load leads to the error screen, then the menu.
    file_name = std::exchange(first_graph_, {});
  }
  chart_file_ = file_name;
  con_.OpenFile(file_name, 2, FileMode::kInput);
  con_.ReadField(2, s_.ColumnCount);
  const int n = console::toInt16(s_.ColumnCount);
  createColumnArray(s_.ColumnText, n);
  createColumnArray(s_.ColumnValue, n);
  countedLoop(s_.LoopIndex, s_.ColumnCount, [&] {
    con_.ReadField(2, (*s_.ColumnText)(s_.LoopIndex));
    con_.ReadField(2, (*s_.ColumnValue)(s_.LoopIndex));
  });
  con_.CloseFile(2);
  con_.ClearScreen();
}

}  // namespace graf::app
