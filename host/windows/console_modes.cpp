#include "host/windows/console_modes.h"

#include <windows.h>

namespace graf::host {

namespace {

class ProcessConsoleModes final : public ConsoleModeCalls {
 public:
  bool get(bool output, unsigned long& mode) override {
    DWORD found = 0;
    if (GetConsoleMode(handle(output), &found) == 0) return false;
    mode = found;
    return true;
  }
  bool set(bool output, unsigned long mode) override {
    return SetConsoleMode(handle(output), mode) != 0;
  }

 private:
  static HANDLE handle(bool output) {
    return GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_INPUT_HANDLE);
  }
};

}  // namespace

ConsoleModeCalls& processConsoleModes() {
  static ProcessConsoleModes calls;
  return calls;
}

std::string ConsoleModes::take() {
  if (taken_) return {};
  if (!calls_.get(false, input_mode_)) return "standard input is not a console";
  if (!calls_.get(true, output_mode_)) return "standard output is not a console";
  const unsigned long vt =
      output_mode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  // Some consoles take the sequences but not the wrap setting; the screen never writes
  // into the last column's wrap, so the sequences alone will do.
  if (!calls_.set(true, vt | DISABLE_NEWLINE_AUTO_RETURN) && !calls_.set(true, vt))
    return "the console does not take virtual-terminal sequences";
  // Keys one by one, unechoed, Ctrl+C among them (as in a terminal's raw mode), resizes
  // as records, and no mouse selection in the way (the extended flags make that stick).
  const unsigned long input =
      (input_mode_ &
       ~static_cast<unsigned long>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                                   ENABLE_MOUSE_INPUT | ENABLE_QUICK_EDIT_MODE |
                                   ENABLE_VIRTUAL_TERMINAL_INPUT)) |
      ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  if (!calls_.set(false, input)) {
    calls_.set(true, output_mode_);
    return "the console's input cannot be read key by key";
  }
  taken_ = true;
  return {};
}

void ConsoleModes::restore() {
  if (!taken_) return;
  taken_ = false;
  // Output first: what the screen left is then shown by the console's own rules again.
  calls_.set(true, output_mode_);
  calls_.set(false, input_mode_);
}

}  // namespace graf::host
