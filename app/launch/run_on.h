#pragma once

#include "app/launch/session_start.h"
#include "app/launch/start_place.h"
#include "app/program.h"
#include "console/console.h"

namespace graf::app {

// Runs the program on one assembled back end and lets it report what it left undone: a
// snapshot, a recording or a Print Screen picture that could not be written makes a run
// that ended well end with status 1 (a signal's status stays, as shells expect). The run
// is kept or shown (--record, --replay, --gif) around whatever back end it is.
template <typename BackEnd>
int runOn(BackEnd& back_end, const Start& start) {
  int status = 0;
  host::SessionOptions kept = start.session;
  kept.virtual_clock = virtualClockOf(back_end);
  kept.start_directory = start.directory;
  host::SessionHost session(back_end.host(), std::move(kept));
  {
    console::Console console(session.host());
    Program program(console, start.first_graph);
    status = program.run();
  }
  const bool records_whole = session.finish() & back_end.finish();
  return status == 0 && !records_whole ? 1 : status;
}

}  // namespace graf::app
