#pragma once

// Win32 key messages as logical keys: pure mappings, no window state. The PC keyboard
// table itself is shared by every back end (host/keyboard/key_table.h).

#include <cstdint>
#include <optional>
#include <string>

#include "host/keyboard/key_table.h"
#include "host/keyboard/logical_key.h"

namespace graf::host {

// What WM_KEYDOWN and WM_SYSKEYDOWN tell of a key: its virtual-key code (which follows
// the layout for letters), its scan code (its place) and whether it is one of the
// extended keys (the cursor block, right Ctrl, keypad Enter and divide).
struct Win32Key {
  unsigned virtual_key = 0;
  unsigned scan_code = 0;
  bool extended = false;
};

// Letters follow the layout's virtual key (so Alt+Z is the key marked Z on a German or
// Czech keyboard); the digit row and punctuation go by their place, since a layout may
// put other characters there. Ctrl+Break arrives as VK_CANCEL and is the Pause key.
LogicalKey logicalKeyOf(const Win32Key& key);

// Which modifiers the keyboard state shows, as GetKeyState reports them (bit 15: down,
// bit 0: toggled). AltGr is right Alt, which Windows reports with a left Ctrl: neither
// counts then, the layout's character comes as WM_CHAR.
struct Win32KeyState {
  bool shift = false, left_ctrl = false, right_ctrl = false, left_alt = false, right_alt = false,
       num_lock = false;
};
Modifiers modifiersOf(const Win32KeyState& state);

// A key-down message. Characters come as WM_CHAR, so a key that only types one gives no
// keystroke here.
KeyPress mapKeyDown(const Win32Key& key, const Win32KeyState& state, bool repeat);

// The keystroke of a typed character (UTF-16 units joined already), as typed_keys.h gives it.
std::optional<Keystroke> mapTypedCharacter(char32_t ch);

}  // namespace graf::host
