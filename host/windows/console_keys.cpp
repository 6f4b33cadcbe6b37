/*
 * Turns one console key record into key presses: mapKeyDown gives the key's own press, and
 * addCharacter appends the typed character as another. The halves of a surrogate pair come in
 * separate calls, so the decoder keeps the high half between them; one decoder must therefore see
 * the records in order.
 */
#include "host/windows/console_keys.h"

#include <windows.h>

#include "host/windows/win32_keymap.h"

namespace graf::host {

namespace {

Win32KeyState stateOf(unsigned long bits) {
  return {.shift = (bits & SHIFT_PRESSED) != 0,
          .left_ctrl = (bits & LEFT_CTRL_PRESSED) != 0,
          .right_ctrl = (bits & RIGHT_CTRL_PRESSED) != 0,
          .left_alt = (bits & LEFT_ALT_PRESSED) != 0,
          .right_alt = (bits & RIGHT_ALT_PRESSED) != 0,
          .num_lock = (bits & NUMLOCK_ON) != 0};
}

}  // namespace

void ConsoleKeyDecoder::addCharacter(wchar_t unit, std::vector<KeyPress>& out) {
  char32_t ch = unit;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    // A low half with no high half waiting is dropped. For D83D then DE00 the sum is 0x10000 +
    // 0xF400 + 0x200 = 0x1F600.
    if (high_surrogate_ == 0) return;
    ch = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
  }
  // An ordinary character also discards a waiting high half.
  high_surrogate_ = 0;
  if (const auto key = mapTypedCharacter(ch)) out.push_back({.key = *key});
}

std::vector<KeyPress> ConsoleKeyDecoder::decode(const ConsoleKeyEvent& event) {
  std::vector<KeyPress> out;
  if (!event.key_down) {
    // A character typed as Alt and keypad digits arrives as Alt is let go.
    if (event.virtual_key == VK_MENU && event.unicode_char != 0)
      addCharacter(event.unicode_char, out);
    return out;
  }
  const Win32Key key{.virtual_key = event.virtual_key,
                     .scan_code = event.scan_code & 0xFF,
                     .extended = (event.control_key_state & ENHANCED_KEY) != 0};
  const Win32KeyState state = stateOf(event.control_key_state);
  // A record stands for its first press and the auto-repeats the console folded into it.
  const unsigned count = event.repeat_count == 0 ? 1 : event.repeat_count;
  // A count of 3 maps the key three times, with i > 0 false only for the first.
  for (unsigned i = 0; i < count; ++i) {
    const KeyPress press = mapKeyDown(key, state, i > 0);
    out.push_back(press);
    if (!press.swallow_text && event.unicode_char != 0) addCharacter(event.unicode_char, out);
  }
  return out;
}

}  // namespace graf::host
