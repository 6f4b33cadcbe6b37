/*
 * Turns one logical key and the modifiers held with it into the keystroke a PC keyboard would
 * deliver, plus requests meant for the host. pcKeyPress goes from the special to the general:
 * single keys with rules of their own, function keys, cursor keys, Alt combinations, Ctrl
 * combinations and last plain characters. The first group that claims a key settles it, even if
 * the result is no key. The lookup helpers return nothing for a key outside their group, which
 * lets control move on. No state survives a call.
 */
#include "host/keyboard/key_table.h"

#include <array>
#include <cstddef>

namespace graf::host {
namespace {

using K = LogicalKey;

// A plain key carries its code in the first byte and zero in the second.
Keystroke ordinary(int code) {
  return {static_cast<std::uint8_t>(code), 0};
}
// Zero in the first byte marks an extended key; the scan code follows in the second.
Keystroke extended(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// Right only while the keys between the two stand in unbroken order in LogicalKey: kC from kA
// gives 2.
int offset(LogicalKey key, LogicalKey first) {
  return static_cast<int>(key) - static_cast<int>(first);
}
bool within(LogicalKey key, LogicalKey first, LogicalKey last) {
  return key >= first && key <= last;
}

// Scan codes of the letters a..z, which Alt+letter reports.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

std::optional<int> letterIndexOf(LogicalKey key) {
  if (within(key, K::kA, K::kZ)) return offset(key, K::kA);
  return std::nullopt;
}

// The top row as Alt reports it: 1..9, 0, minus, equals.
std::optional<int> digitRowIndexOf(LogicalKey key) {
  // LogicalKey puts kDigit0 before kDigit1 but the row ends with 0, so zero gets its index 9
  // separately.
  if (within(key, K::kDigit1, K::kDigit9)) return offset(key, K::kDigit1);
  if (key == K::kDigit0) return 9;
  if (key == K::kMinus) return 10;
  if (key == K::kEquals) return 11;
  return std::nullopt;
}

// Alt outranks Ctrl and Ctrl outranks Shift when several are held. F1 to F10 use runs of ten
// codes: F3 gives 61 plain, 86 with Shift, 96 with Ctrl and 106 with Alt.
Keystroke functionKeystroke(int n, const Modifiers& m) {  // n = 1..12
  if (n <= 10) {
    if (m.alt) return extended(104 + n - 1);
    if (m.ctrl) return extended(94 + n - 1);
    if (m.shift) return extended(84 + n - 1);
    return extended(59 + n - 1);
  }
  // F11 and F12 lie outside those runs and take pairs of codes: Ctrl+F12 gives 137 + 1 = 138.
  const int k = n - 11;  // 0 for F11, 1 for F12
  if (m.alt) return extended(139 + k);
  if (m.ctrl) return extended(137 + k);
  if (m.shift) return extended(135 + k);
  return extended(133 + k);
}

// The order must match the entries of kPlain and kCtrl, which navKeystroke indexes by these
// values.
enum class Nav { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel };

std::optional<Nav> navOf(LogicalKey key, bool num_lock) {
  switch (key) {
    case K::kHome:
      return Nav::kHome;
    case K::kUp:
      return Nav::kUp;
    case K::kPageUp:
      return Nav::kPgUp;
    case K::kLeft:
      return Nav::kLeft;
    case K::kRight:
      return Nav::kRight;
    case K::kEnd:
      return Nav::kEnd;
    case K::kDown:
      return Nav::kDown;
    case K::kPageDown:
      return Nav::kPgDn;
    case K::kInsert:
      return Nav::kIns;
    case K::kDelete:
      return Nav::kDel;
    default:
      break;
  }
  // With Num Lock on the keypad types digits instead.
  if (num_lock) return std::nullopt;
  // Keypad 5 has no cursor meaning, so it takes the default here and ends up giving no key.
  switch (key) {
    case K::kKeypad7:
      return Nav::kHome;
    case K::kKeypad8:
      return Nav::kUp;
    case K::kKeypad9:
      return Nav::kPgUp;
    case K::kKeypad4:
      return Nav::kLeft;
    case K::kKeypad6:
      return Nav::kRight;
    case K::kKeypad1:
      return Nav::kEnd;
    case K::kKeypad2:
      return Nav::kDown;
    case K::kKeypad3:
      return Nav::kPgDn;
    case K::kKeypad0:
      return Nav::kIns;
    case K::kKeypadPeriod:
      return Nav::kDel;
    default:
      return std::nullopt;
  }
}

// The cursor block's scan codes; with Ctrl only the combinations the keyboard services
// report exist, the rest are no key at all. Shift does not change these keys.
std::optional<Keystroke> navKeystroke(Nav nav, const Modifiers& m) {
  static constexpr std::array<std::uint8_t, 10> kPlain = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
  // Zero marks a combination without a code, such as Ctrl+Up; Ctrl+Left, at index 3, gives 115.
  static constexpr std::array<std::uint8_t, 10> kCtrl = {119, 0, 132, 115, 116, 117, 0, 118, 0, 0};
  const auto i = static_cast<std::size_t>(nav);
  if (m.alt) return std::nullopt;
  if (m.ctrl) return kCtrl[i] != 0 ? std::optional(extended(kCtrl[i])) : std::nullopt;
  return extended(kPlain[i]);
}

// The keys besides the letters whose control codes the PC gives.
std::optional<Keystroke> ctrlPunctuation(LogicalKey key) {
  switch (key) {
    case K::kLeftBracket:
      return ordinary(27);
    case K::kBackslash:
      return ordinary(28);
    case K::kRightBracket:
      return ordinary(29);
    case K::kDigit6:
      return ordinary(30);
    case K::kMinus:
      return ordinary(31);
    // Character code 0 could not be told from the mark of an extended key, so Ctrl+2 goes out as
    // one.
    case K::kDigit2:
      return extended(3);
    default:
      return std::nullopt;
  }
}

// The character a key types on a US keyboard, without Ctrl and Alt.
std::optional<char> usCharacter(LogicalKey key, const Modifiers& m) {
  // Modifiers carries no Caps Lock, so Shift alone picks the case: Shift+C is 'A' + 2.
  if (auto letter = letterIndexOf(key)) return static_cast<char>((m.shift ? 'A' : 'a') + *letter);
  if (within(key, K::kDigit0, K::kDigit9)) {
    // Indexed by the digit, not by its place in the row, so the ')' of Shift+0 comes first.
    static constexpr std::array<char, 10> kShifted = {')', '!', '@', '#', '$',
                                                      '%', '^', '&', '*', '('};
    const int digit = offset(key, K::kDigit0);
    return m.shift ? kShifted[static_cast<std::size_t>(digit)] : static_cast<char>('0' + digit);
  }
  if (within(key, K::kKeypad0, K::kKeypad9)) {
    if (!m.num_lock) return std::nullopt;
    return static_cast<char>('0' + offset(key, K::kKeypad0));
  }
  const auto pair = [&](char plain, char shifted) { return m.shift ? shifted : plain; };
  switch (key) {
    case K::kGrave:
      return pair('`', '~');
    case K::kMinus:
      return pair('-', '_');
    case K::kEquals:
      return pair('=', '+');
    case K::kLeftBracket:
      return pair('[', '{');
    case K::kRightBracket:
      return pair(']', '}');
    case K::kBackslash:
      return pair('\\', '|');
    case K::kSemicolon:
      return pair(';', ':');
    case K::kApostrophe:
      return pair('\'', '"');
    case K::kComma:
      return pair(',', '<');
    case K::kPeriod:
      return pair('.', '>');
    case K::kSlash:
      return pair('/', '?');
    case K::kSpace:
      return ' ';
    case K::kKeypadPeriod:
      return m.num_lock ? std::optional('.') : std::nullopt;
    case K::kKeypadPlus:
      return '+';
    case K::kKeypadMinus:
      return '-';
    case K::kKeypadMultiply:
      return '*';
    case K::kKeypadDivide:
      return '/';
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyPress pcKeyPress(LogicalKey key, Modifiers m, bool repeat) {
  KeyPress press;
  // Any press that Ctrl or Alt turns into a key of its own must not also type a character.
  press.swallow_text = m.ctrl || m.alt;

  switch (key) {
    case K::kPause:
      // Holding the key must not raise the request again and again.
      if (repeat) return press;
      (m.ctrl ? press.break_request : press.pause_press) = true;
      return press;
    case K::kNumLock:
      if (m.ctrl && !repeat) press.pause_press = true;
      return press;
    case K::kPrintScreen:
      if (m.ctrl) {
        // While the keys are held the keystroke repeats, but the echo request comes with the first
        // press only.
        press.echo_press = !repeat;
        press.key = extended(114);
      } else {
        press.snapshot = !repeat;
      }
      return press;
    case K::kEnter:
    case K::kKeypadEnter:
      // Returns on repeats too, so that a held Alt+Enter never leaves an Enter in the queue.
      if (m.alt) {
        press.toggle_fullscreen = !repeat;
        return press;
      }
      press.key = ordinary(m.ctrl ? 10 : 13);
      return press;
    case K::kBackspace:
      if (!m.alt) press.key = ordinary(m.ctrl ? 127 : 8);
      return press;
    case K::kTab:
      if (m.ctrl || m.alt) return press;
      press.key = m.shift ? extended(15) : ordinary(9);
      return press;
    case K::kEscape:
      if (!m.alt) press.key = ordinary(27);
      return press;
    default:
      break;
  }

  if (within(key, K::kF1, K::kF12)) {
    press.key = functionKeystroke(offset(key, K::kF1) + 1, m);
    return press;
  }
  // Must come before the Alt and Ctrl branches, which know nothing of cursor keys: Ctrl+Home would
  // otherwise be lost. With Num Lock on, keypad digits pass through here and reach usCharacter.
  if (auto nav = navOf(key, m.num_lock)) {
    press.key = navKeystroke(*nav, m);
    return press;
  }
  // Tested before Ctrl, so Ctrl+Alt+A counts as Alt+A and gives extended 30. The top row runs from
  // 120 for Alt+1 to 131 for Alt+equals.
  if (m.alt) {
    if (auto letter = letterIndexOf(key)) {
      press.key = extended(kLetterScan[static_cast<std::size_t>(*letter)]);
    } else if (auto digit = digitRowIndexOf(key)) {
      press.key = extended(120 + *digit);
    }
    return press;
  }
  if (m.ctrl) {
    if (auto letter = letterIndexOf(key)) {
      // Ctrl+A to Ctrl+Z give 1 to 26, so Ctrl+C is 3.
      press.key = ordinary(*letter + 1);
    } else {
      press.key = ctrlPunctuation(key);
    }
    return press;
  }
  // Only presses without Ctrl and Alt get here, so `typed` is never set for a control code. Keys
  // that type nothing, such as kScrollLock, leave the press empty.
  if (auto ch = usCharacter(key, m)) {
    press.key = ordinary(static_cast<unsigned char>(*ch));
    press.typed = true;
  }
  return press;
}

}  // namespace graf::host
