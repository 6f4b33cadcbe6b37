#include "app/program.h"

namespace graf::app {

// One handler for every failure: it does not look at the error and never returns to the
// step that failed; the program starts over.
void Program::errorHandler() {
  enter(Place::kErrorHandler);
  con_.ClearScreen();
  con_.Beep();
  con_.PrintText("Doslo k chybe! Pravdepodobne jste se pokusil nacist graf, ktery neexistuje.",
                 true);
  con_.PrintText("Stiskni klavesu a program bude znovu spusten.", true);
  FlushKeys();
  WaitForKey();
  RestartProgram();
}

void Program::RestartProgram() {
  ResetProgramState();
}

}  // namespace graf::app
