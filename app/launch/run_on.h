#pragma once

#include "app/launch/start_place.h"
#include "app/program.h"
#include "console/console.h"

namespace graf::app {

// Runs the program on one assembled back end and lets it report what it left undone: a
// snapshot, a recording or a Print Screen picture that could not be written makes a run
// that ended well end with status 1 (a signal's status stays, as shells expect).
template <typename BackEnd>
int runOn(BackEnd& back_end, const Start& start) {
  int status = 0;
  {
    console::Console console(back_end.host());
    Program program(console, start.first_graph);
    status = program.run();
  }
  const bool records_whole = back_end.finish();
  return status == 0 && !records_whole ? 1 : status;
}

}  // namespace graf::app
