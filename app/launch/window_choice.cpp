/*
 * Turns a try at a window into either a window or a phrase saying why there is none, and wraps
 * such a phrase in a line for the user. The phrase carries neither "graf: " nor a line end, since
 * both line builders add them.
 */
#include "app/launch/window_choice.h"

#include <unistd.h>

namespace graf::app {

WindowAttempt tryWindow(const host::WindowOptions& options) {
  WindowAttempt attempt;
  LoadedWindowModule loaded = loadWindowModule();
  attempt.module = loaded.module;
  if (attempt.module == nullptr) {
    attempt.why_not = std::move(loaded.failure);
    return attempt;
  }
  std::string reason;
  // The reason is used only when no window comes back, as in "no window could be opened (REASON)".
  attempt.window = attempt.module->openWindow(options, reason);
  if (!attempt.window) attempt.why_not = "no window could be opened (" + reason + ")";
  return attempt;
}

bool terminalAtHand() {
  // One redirected stream is enough for false.
  return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
}

std::string noWindowLine(const std::string& why_not, bool in_terminal) {
  return "graf: " + why_not +
         (in_terminal ? "; run graf --terminal to use this terminal, or graf --headless to go "
                        "without a display\n"
                      : "; run graf --headless to go without a display\n");
}

std::string ranInTerminalLine(const std::string& why_not) {
  return "graf: " + why_not + ", so graf ran in this terminal\n";
}

}  // namespace graf::app
