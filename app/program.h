#pragma once

// The graph application: a set of places joined by calls and returns. Every failure
// unwinds to `run`, which hands it to the error handler or ends the program.

#include <cstdint>
#include <string>

#include "app/program_state.h"
#include "console/console.h"

namespace graf::app {

// The places of the program, as the error report counts them.
enum class Place : std::uint16_t {
  kStartUp = 0x1000,
  kMenuTop,
  kMenuDisplay,
  kNewGraph,
  kChart,
  kSaveQuestion,
  kSave,
  kLoad,
  kErrorHandler,
};

class Program {
 public:
  // `first_graph`, when given, is a file name on drive C: that the first round loads and
  // draws after the banner's key, as menu choice 2 would, without asking for its name.
  explicit Program(console::Console& console, std::string first_graph = {})
      : con_(console), first_graph_(std::move(first_graph)) {}

  // Runs the program to its end; returns the exit status.
  int run();

  const ProgramState& state() const { return s_; }

 private:
  void startUp();
  void menuTop();
  void menuDisplay();
  void enterNewGraph();
  void drawChart();
  void saveQuestion();
  void saveGraph();
  void loadGraph();
  void errorHandler();

  void ResetProgramState();
  void RestartProgram();
  [[noreturn]] void EndProgram();
  void FlushKeys();
  void WaitForKey();
  // The window's title names the graph file while its chart is on the screen.
  void enter(Place place) {
    con_.enterPlace(static_cast<std::uint16_t>(place));
    con_.showDocumentName(place == Place::kChart ? chart_file_ : std::string());
  }

  console::Console& con_;
  ProgramState s_;
  std::string first_graph_;
  std::string chart_file_;  // the graph file the chart was loaded from; empty for a new one
};

}  // namespace graf::app
