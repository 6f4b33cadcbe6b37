/*
 * Maps what the byte parser has already cut out (control bytes, CSI numbers, final letters, key
 * codes) to logical keys with modifiers, or to typed text. The functions keep no state, so they
 * may be called in any order. Characters that arrive with Alt or Ctrl are traced back to a key of
 * the US layout, because a shortcut needs a key and not a character. Codes with no key come back
 * as kNone or as nothing, and the caller then emits no input.
 */
#include "host/terminal/key_codes.h"

#include <string_view>
#include <utility>

namespace graf::host {
namespace {

using K = LogicalKey;

Modifiers ctrl() {
  Modifiers m;
  m.ctrl = true;
  return m;
}

// The key of a US keyboard that types `ch`, and whether Shift is held for it.
std::optional<std::pair<LogicalKey, bool>> keyOfAscii(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return std::pair{letterKey(static_cast<int>(ch - 'a')), false};
  if (ch >= 'A' && ch <= 'Z') return std::pair{letterKey(static_cast<int>(ch - 'A')), true};
  if (ch >= '0' && ch <= '9') return std::pair{digitKey(static_cast<int>(ch - '0')), false};
  static constexpr std::u32string_view kShiftedDigits = U")!@#$%^&*(";
  // The position in the string is the digit: '@' is at index 2, so it is Shift with the 2 key.
  if (const auto i = kShiftedDigits.find(ch); i != std::u32string_view::npos) {
    return std::pair{digitKey(static_cast<int>(i)), true};
  }
  struct Pair {
    char32_t plain, shifted;
    LogicalKey key;
  };
  static constexpr Pair kPunctuation[] = {
      {'`', '~', K::kGrave},       {'-', '_', K::kMinus},        {'=', '+', K::kEquals},
      {'[', '{', K::kLeftBracket}, {']', '}', K::kRightBracket}, {'\\', '|', K::kBackslash},
      {';', ':', K::kSemicolon},   {'\'', '"', K::kApostrophe},  {',', '<', K::kComma},
      {'.', '>', K::kPeriod},      {'/', '?', K::kSlash},
  };
  for (const Pair& p : kPunctuation) {
    if (ch == p.plain) return std::pair{p.key, false};
    if (ch == p.shifted) return std::pair{p.key, true};
  }
  if (ch == ' ') return std::pair{K::kSpace, false};
  return std::nullopt;
}

}  // namespace

TerminalInput keyInput(LogicalKey key, Modifiers mods) {
  TerminalInput in;
  in.key = key;
  in.mods = mods;
  return in;
}

TerminalInput textInput(char32_t ch) {
  TerminalInput in;
  in.kind = TerminalInput::Kind::kText;
  in.text = ch;
  return in;
}

// A control byte as the key that sends it.
TerminalInput controlInput(unsigned char byte) {
  switch (byte) {
    case 0:
      return keyInput(K::kDigit2, ctrl());  // Ctrl+Space, Ctrl+@
    case 8:
    // Both bytes mean Backspace, so Ctrl+H, which sends 8, cannot be told from it. Tab and Ctrl+I,
    // and Enter and Ctrl+M, share a byte in the same way.
    case 127:
      return keyInput(K::kBackspace);
    case 9:
      return keyInput(K::kTab);
    case 13:
      return keyInput(K::kEnter);
    case 27:
      return keyInput(K::kEscape);
    case 28:
      return keyInput(K::kBackslash, ctrl());
    case 29:
      return keyInput(K::kRightBracket, ctrl());
    case 30:
      return keyInput(K::kDigit6, ctrl());
    case 31:
      return keyInput(K::kMinus, ctrl());
    default:
      // Byte 3 gives letterKey(2), Ctrl+C. The subtraction relies on the caller passing only 0..31
      // or 127, since any other byte would land here and index past the letters.
      return keyInput(letterKey(byte - 1), ctrl());  // 1..26, 10 being Ctrl+J (Ctrl+Enter)
  }
}

// A character typed, with Alt when it came after an Esc.
TerminalInput charInput(char32_t ch, bool alt) {
  if (ch < 0x20 || ch == 0x7F) {
    TerminalInput in = controlInput(static_cast<unsigned char>(ch));
    // Sets only Alt and leaves the Ctrl that controlInput may have set: Esc followed by byte 3
    // becomes Ctrl+Alt+C.
    in.mods.alt = alt;
    return in;
  }
  if (alt) {
    // A character outside the US layout, such as é, has no key here and falls through to plain
    // text without its Alt.
    if (const auto key = keyOfAscii(ch)) {
      Modifiers m;
      m.alt = true;
      m.shift = key->second;
      return keyInput(key->first, m);
    }
  }
  return textInput(ch);
}

// The modifiers of a parameter 1 + bits (Shift 1, Alt 2, Ctrl 4, Meta 32 counts as Alt,
// Num Lock 128).
Modifiers modifiersOf(int param) {
  Modifiers m;
  // 1 means no modifiers, and an absent or zero parameter is treated alike. This also keeps param
  // - 1 from going negative, which would set every bit.
  if (param < 2) return m;
  // For example 6 is 1 + 5, and 5 is Shift (1) plus Ctrl (4).
  const int bits = param - 1;
  m.shift = (bits & 1) != 0;
  m.alt = (bits & 2) != 0 || (bits & 32) != 0;
  m.ctrl = (bits & 4) != 0;
  m.num_lock = (bits & 128) != 0;
  return m;
}

// The keys of CSI number ~ (and of rxvt's $, ^ and @ endings).
LogicalKey tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return K::kHome;
    case 2:
      return K::kInsert;
    case 3:
      return K::kDelete;
    case 4:
    case 8:
      return K::kEnd;
    case 5:
      return K::kPageUp;
    case 6:
      return K::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // The numbering skips 16 and 22, so the offset grows by one after each gap: 15 is F5, 17 is
      // F6, 21 is F10 and 23 is F11.
      return functionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(number - 11);
    case 23:
    case 24:
      return functionKey(number - 12);
    default:
      return K::kNone;
  }
}

// The keys named by a letter after CSI or SS3.
LogicalKey letterFinalKey(char final) {
  switch (final) {
    case 'A':
      return K::kUp;
    case 'B':
      return K::kDown;
    case 'C':
      return K::kRight;
    case 'D':
      return K::kLeft;
    case 'H':
      return K::kHome;
    case 'F':
      return K::kEnd;
    case 'E':
      return K::kKeypad5;
    case 'M':
      return K::kKeypadEnter;
    case 'P':
      return K::kF1;
    case 'Q':
      return K::kF2;
    case 'R':
      // A cursor position report also ends in R. The decoder takes it out before this lookup while
      // it expects one, so an R that gets here is F3.
      return K::kF3;
    case 'S':
      return K::kF4;
    default:
      return K::kNone;
  }
}

// A key code of the kitty protocol (and of CSI code;mods u in xterm's other form).
std::optional<TerminalInput> codeKey(int code, Modifiers mods) {
  // These codes must be matched before the range checks below, which would reject Tab, Enter,
  // Escape and Backspace as control characters and the keypad codes as unknown keys.
  switch (code) {
    case 9:
      return keyInput(K::kTab, mods);
    case 13:
      return keyInput(K::kEnter, mods);
    case 27:
      return keyInput(K::kEscape, mods);
    case 8:
    case 127:
      return keyInput(K::kBackspace, mods);
    case 57359:
      return keyInput(K::kScrollLock, mods);
    case 57360:
      return keyInput(K::kNumLock, mods);
    case 57361:
      return keyInput(K::kPrintScreen, mods);
    case 57362:
      return keyInput(K::kPause, mods);
    case 57409:
      return keyInput(K::kKeypadPeriod, mods);
    case 57410:
      return keyInput(K::kKeypadDivide, mods);
    case 57411:
      return keyInput(K::kKeypadMultiply, mods);
    case 57412:
      return keyInput(K::kKeypadMinus, mods);
    case 57413:
      return keyInput(K::kKeypadPlus, mods);
    case 57414:
      return keyInput(K::kKeypadEnter, mods);
    default:
      break;
  }
  if (code >= 57399 && code <= 57408) return keyInput(keypadDigitKey(code - 57399), mods);
  // The order follows the codes from 57417 (Left) to 57426 (Delete). The range check below must
  // match the ten entries, as the code indexes the array directly.
  static constexpr LogicalKey kKeypadNav[] = {K::kLeft,   K::kRight,    K::kUp,   K::kDown,
                                              K::kPageUp, K::kPageDown, K::kHome, K::kEnd,
                                              K::kInsert, K::kDelete};
  if (code >= 57417 && code <= 57426) return keyInput(kKeypadNav[code - 57417], mods);
  if (code >= 57344) return std::nullopt;  // modifier keys, media keys, F13 and above
  // No control character, surrogate or number past Unicode is a character typed.
  if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xD800 && code <= 0xDFFF) ||
      code > 0x10FFFF) {
    return std::nullopt;
  }
  const auto ch = static_cast<char32_t>(code);
  if (!mods.ctrl && !mods.alt) return textInput(ch);
  // With Ctrl or Alt held the input is a shortcut, so it must be a key. Unlike in charInput, a
  // character without a US key is dropped rather than typed.
  if (const auto key = keyOfAscii(ch)) {
    // Shift may come from the parameter or be implied by the character: code 33 ('!') with only
    // Ctrl set becomes Ctrl+Shift+1.
    mods.shift = mods.shift || key->second;
    return keyInput(key->first, mods);
  }
  return std::nullopt;
}

}  // namespace graf::host
