#pragma once

// Key events of the Windows console (ReadConsoleInputW's KEY_EVENT records) as the PC's
// key presses: the key through the same mapping as the window's key-down messages, the
// character it types as the window's WM_CHAR. Pure: no console is needed.

#include <vector>

#include "host/keyboard/key_table.h"

namespace graf::host {

// The fields of a KEY_EVENT_RECORD that matter, in plain types.
struct ConsoleKeyEvent {
  bool key_down = false;
  unsigned repeat_count = 1;
  unsigned virtual_key = 0;
  unsigned scan_code = 0;
  wchar_t unicode_char = 0;
  unsigned long control_key_state = 0;  // the record's dwControlKeyState bits
};

class ConsoleKeyDecoder {
 public:
  // The presses one record makes (a record may carry a repeat count): the key's own, then
  // the character it types, unless the key said its text must not arrive as well.
  std::vector<KeyPress> decode(const ConsoleKeyEvent& event);

 private:
  void addCharacter(wchar_t unit, std::vector<KeyPress>& out);

  wchar_t high_surrogate_ = 0;
};

}  // namespace graf::host
