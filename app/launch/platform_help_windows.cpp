/*
 * Supplies the program name and closing help lines of the Windows build.
 */
#include "app/launch/platform_help.h"

namespace graf::app {

// Returns a reference to a static constant, so callers may keep it. The closing text must end with
// a newline, because helpText() puts it last and main prints nothing after it.
const PlatformHelp& platformHelp() {
  static constexpr PlatformHelp kHelp{
      .program = "graf.exe",
      .closing =
          "Keys are read from the window (or the console, with --terminal, where Ctrl+C is\n"
          "the line editor's key), or from standard input when it is a pipe or a file.\n"
          "Graph files NAME.grf are kept in the folder graf.exe was started in (for a\n"
          "double-click, its own folder), or in --dir, which must exist.\n"
          "Exit status: 0 after a normal end; 1 after an unrecoverable error, or when a\n"
          "picture, snapshot or recording could not be written; 2 for bad options;\n"
          "130 after Ctrl+C in the console, 149 after Ctrl+Break, 129 when the console\n"
          "is closed, 143 at log-off or shutdown.\n"};
  return kHelp;
}

}  // namespace graf::app
