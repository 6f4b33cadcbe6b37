#include "host/windows/win32_keymap.h"

#include <windows.h>

#include "host/keyboard/typed_keys.h"

namespace graf::host {
namespace {

using K = LogicalKey;

// The keys of the separate cursor block come as extended keys; the same virtual keys
// without the flag are the keypad's with Num Lock off.
LogicalKey cursorKeyOf(unsigned vk, bool extended) {
  struct Pair {
    unsigned vk;
    K block, keypad;
  };
  static constexpr Pair kPairs[] = {
      {VK_UP, K::kUp, K::kKeypad8},         {VK_DOWN, K::kDown, K::kKeypad2},
      {VK_LEFT, K::kLeft, K::kKeypad4},     {VK_RIGHT, K::kRight, K::kKeypad6},
      {VK_HOME, K::kHome, K::kKeypad7},     {VK_END, K::kEnd, K::kKeypad1},
      {VK_PRIOR, K::kPageUp, K::kKeypad9},  {VK_NEXT, K::kPageDown, K::kKeypad3},
      {VK_INSERT, K::kInsert, K::kKeypad0}, {VK_DELETE, K::kDelete, K::kKeypadPeriod},
      {VK_CLEAR, K::kKeypad5, K::kKeypad5},
  };
  for (const Pair& p : kPairs)
    if (p.vk == vk) return extended ? p.block : p.keypad;
  return K::kNone;
}

// The keys Windows names by virtual key whatever the layout.
LogicalKey namedKeyOf(unsigned vk, bool extended) {
  if (vk >= VK_F1 && vk <= VK_F12) return functionKey(static_cast<int>(vk - VK_F1) + 1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
    return keypadDigitKey(static_cast<int>(vk - VK_NUMPAD0));
  if (const LogicalKey cursor = cursorKeyOf(vk, extended); cursor != K::kNone) return cursor;
  switch (vk) {
    case VK_RETURN:
      return extended ? K::kKeypadEnter : K::kEnter;
    case VK_BACK:
      return K::kBackspace;
    case VK_TAB:
      return K::kTab;
    case VK_ESCAPE:
      return K::kEscape;
    case VK_DECIMAL:
      return K::kKeypadPeriod;
    case VK_ADD:
      return K::kKeypadPlus;
    case VK_SUBTRACT:
      return K::kKeypadMinus;
    case VK_MULTIPLY:
      return K::kKeypadMultiply;
    case VK_DIVIDE:
      return K::kKeypadDivide;
    case VK_PAUSE:
    case VK_CANCEL:  // Ctrl+Break
      return K::kPause;
    case VK_SNAPSHOT:
      return K::kPrintScreen;
    case VK_SCROLL:
      return K::kScrollLock;
    case VK_NUMLOCK:
      return K::kNumLock;
    default:
      return K::kNone;
  }
}

// The digit row, the space bar and the punctuation keys by their place (scan code set 1).
LogicalKey placedKeyOf(unsigned scan) {
  if (scan >= 0x02 && scan <= 0x0A) return digitKey(static_cast<int>(scan - 0x02) + 1);
  switch (scan) {
    case 0x0B:
      return K::kDigit0;
    case 0x29:
      return K::kGrave;
    case 0x0C:
      return K::kMinus;
    case 0x0D:
      return K::kEquals;
    case 0x1A:
      return K::kLeftBracket;
    case 0x1B:
      return K::kRightBracket;
    case 0x2B:
      return K::kBackslash;
    case 0x27:
      return K::kSemicolon;
    case 0x28:
      return K::kApostrophe;
    case 0x33:
      return K::kComma;
    case 0x34:
      return K::kPeriod;
    case 0x35:
      return K::kSlash;
    case 0x39:
      return K::kSpace;
    default:
      return K::kNone;
  }
}

}  // namespace

LogicalKey logicalKeyOf(const Win32Key& key) {
  if (const LogicalKey named = namedKeyOf(key.virtual_key, key.extended); named != K::kNone)
    return named;
  if (key.virtual_key >= 'A' && key.virtual_key <= 'Z')
    return letterKey(static_cast<int>(key.virtual_key - 'A'));
  return placedKeyOf(key.scan_code);
}

Modifiers modifiersOf(const Win32KeyState& state) {
  const bool alt_gr = state.right_alt;
  return {.shift = state.shift,
          .ctrl = state.right_ctrl || (state.left_ctrl && !alt_gr),
          .alt = state.left_alt,
          .num_lock = state.num_lock};
}

KeyPress mapKeyDown(const Win32Key& key, const Win32KeyState& state, bool repeat) {
  const Modifiers mods = modifiersOf(state);
  LogicalKey logical = logicalKeyOf(key);
  // Windows turns Ctrl+NumLock into Pause (and Ctrl+Pause into Cancel): it is the pause
  // of Ctrl+NumLock, never a break.
  if (key.virtual_key == VK_PAUSE && mods.ctrl) logical = LogicalKey::kNumLock;
  KeyPress press = pcKeyPress(logical, mods, repeat);
  // The character arrives as WM_CHAR, in the layout's form.
  if (press.typed) press.key.reset();
  return press;
}

std::optional<Keystroke> mapTypedCharacter(char32_t ch) {
  return typedKey(ch);
}

}  // namespace graf::host
