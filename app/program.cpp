/*
 * Runs start-up and then the menu over and over, with exceptions as the only way out. A trapped
 * error goes to errorHandler and back to start-up; the other endings unwind to the outer handlers,
 * which turn them into the exit status.
 */
#include "app/program.h"

#include "app/counted_loop.h"
#include "console/errors/errors.h"

namespace graf::app {

namespace {

// An error that no trap takes: it ends the program with the report.
struct Untrapped {
  int number;
};

}  // namespace

int Program::run() {
  try {
    for (;;) {
      try {
        startUp();
        for (;;) menuTop();
      } catch (const console::RuntimeError& e) {
        // Thrown from inside a handler, Untrapped passes the inner try and reaches the outer one.
        if (!con_.errors().take(e.number, con_.currentPlace())) throw Untrapped{e.number};
        try {
          errorHandler();
        } catch (const console::RuntimeError& again) {
          // The result is ignored: a second error raised while handling the first ends the program
          // regardless.
          con_.errors().take(again.number, con_.currentPlace());
          throw Untrapped{again.number};
        }
        // RestartProgram: the reset is done; round again from start-up.
      }
    }
  } catch (const Untrapped& u) {
    return con_.endAfterUntrappedError(u.number);
  } catch (const console::BreakRequest&) {
    return con_.endAfterBreak();
  } catch (const console::ProgramEnd&) {
    return con_.endProgram();
  }
}

void Program::startUp() {
  enter(Place::kStartUp);
  con_.SetGraphicsMode(12);
  con_.SetErrorTrap(true);
}

void Program::ResetProgramState() {
  con_.resetSoundAndFiles();
  s_ = ProgramState{};
  chart_file_.clear();
  con_.clearErrorState();
}

void Program::EndProgram() {
  throw console::ProgramEnd{};
}

void Program::FlushKeys() {
  // Polls a fixed number of times and overwrites LoopIndex, so it must not be called inside a loop
  // counting with it.
  countedLoop(s_.LoopIndex, 30, [&] { s_.KeySink = con_.PollKey(); });
}

void Program::WaitForKey() {
  while (con_.PollKey().empty()) con_.waitForInput();
}

}  // namespace graf::app
