/*
 * Shows the banner, waits for a key, then offers the menu until a choice leads somewhere. Choices
 * 1 and 2 differ only in where the graph comes from: both go on to drawChart and saveQuestion,
 * then return through menuTop to run, whose loop calls menuTop again with fresh state.
 */
#include "app/program.h"

#include <string>

#include "console/numbers/arith.h"

namespace graf::app {

namespace {

// The 31 bars match the 31 characters between the side bars of the middle line, so all three lines
// are 33 wide.
const std::string kBannerTop = "\xC9" + std::string(31, '\xCD') + "\xBB";
const std::string kBannerMiddle = "\xBA WELCOME TO PORVANEK MERIDOTAK \xBA";
const std::string kBannerBottom = "\xC8" + std::string(31, '\xCD') + "\xBC";

}  // namespace

void Program::menuTop() {
  enter(Place::kMenuTop);
  // Comes before BannerIndent is set, since it replaces the whole state.
  ResetProgramState();
  con_.SetErrorTrap(true);
  con_.ClearScreen();
  con_.SetTextColor(4);
  s_.BannerIndent = 20;
  for (const std::string* line : {&kBannerTop, &kBannerMiddle, &kBannerBottom}) {
    con_.PrintSpaces(console::toInt16(s_.BannerIndent));
    con_.PrintText("", false);
    con_.PrintText(*line, true);
  }
  con_.PlayTune("l4c8p8c8l2g2");
  FlushKeys();
  WaitForKey();
  menuDisplay();
}

void Program::menuDisplay() {
  for (;;) {
    enter(Place::kMenuDisplay);
    if (first_graph_.empty()) {
      con_.ClearScreen();
      con_.PrintText("                1............Novy graf", true);
      con_.PrintText("                2............Nacti graf", true);
      con_.PrintText("                3............Konec", true);
      con_.InputLine("", true, s_.MenuChoice);
    } else {
      s_.MenuChoice = "2";  // the graph named on the command line is loaded unasked
    }
    // Throws, so the tests below are not reached.
    if (s_.MenuChoice == "3") EndProgram();
    if (s_.MenuChoice == "1") {
      enterNewGraph();
      drawChart();
      saveQuestion();
      return;
    }
    if (s_.MenuChoice == "2") {
      loadGraph();
      drawChart();
      saveQuestion();
      return;
    }
  }
}

}  // namespace graf::app
