/*
 * Supplies the program name and closing help lines of the POSIX build.
 */
#include "app/launch/platform_help.h"

namespace graf::app {

// The record is a static constant, so the returned reference and the views in it stay valid for
// the whole run, and repeated calls give the same object.
const PlatformHelp& platformHelp() {
  static constexpr PlatformHelp kHelp{
      .program = "graf",
      .closing =
          "Keys are read from the window (or the terminal), or from standard input when it\n"
          "is a pipe or a file. In the terminal F12 stands for Ctrl+Break, Ctrl+S for Pause\n"
          "and Ctrl+P for Ctrl+PrtSc; Ctrl+Z suspends. Graph files NAME.grf are kept in\n"
          "the directory graf was started in (or --dir).\n"
          "Exit status: 0 after a normal end; 1 after an unrecoverable error, or when a\n"
          "picture, snapshot or recording could not be written; 2 for bad options;\n"
          "128 + N after SIGINT, SIGTERM or SIGHUP (signal N).\n"};
  return kHelp;
}

}  // namespace graf::app
