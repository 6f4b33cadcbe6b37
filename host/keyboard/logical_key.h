#pragma once

// The keys of a US 101-key PC keyboard, named by the key and not by any library's codes.
//
// A back end turns each key-down event of its own (a window system's key symbol, a
// terminal's escape sequence, a browser's key code) into one LogicalKey and the
// Modifiers held with it, and hands both to pcKeyPress() (key_table.h), which gives the
// PC keystroke and what the press means to the host. Letters are best taken from the
// layout (so Alt+Z is the key marked Z), the other keys from their place on the keyboard.
// A key that is not here is kNone: it can still type through the host's text input.

#include <cstdint>

namespace graf::host {

// The keys read better in the rows of the keyboard.
// clang-format off
enum class LogicalKey : std::uint8_t {
  kNone,
  // Letters and digits run in order, so that a back end can count from kA or kDigit0.
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  kDigit0, kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9,
  // The punctuation keys, named for their unshifted character on a US keyboard.
  kGrave,         // `
  kMinus,         // -
  kEquals,        // =
  kLeftBracket,   // [
  kRightBracket,  // ]
  kBackslash,     // backslash
  kSemicolon,     // ;
  kApostrophe,    // '
  kComma,         // ,
  kPeriod,        // .
  kSlash,         // /
  kSpace, kEnter, kBackspace, kTab, kEscape,
  // The separate cursor block.
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  // The keypad: its digits and its point are the cursor keys while Num Lock is off.
  kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4,
  kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9,
  kKeypadPeriod, kKeypadEnter, kKeypadPlus, kKeypadMinus, kKeypadMultiply, kKeypadDivide,
  kPause,  // also Break: Ctrl+Pause
  kPrintScreen, kScrollLock, kNumLock,
  kLast = kNumLock,
};
// clang-format on

// The modifiers held with a key and the keypad's lock. `alt` is the left Alt key only:
// right Alt is AltGr on most layouts and types the layout's extra characters through the
// host's text input, so a back end leaves `alt` false for it.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

// The letter with index 0..25 (0 is A), the digit 0..9, the function key 1..12 and the
// keypad digit 0..9.
constexpr LogicalKey letterKey(int index) {
  return static_cast<LogicalKey>(static_cast<int>(LogicalKey::kA) + index);
}
constexpr LogicalKey digitKey(int digit) {
  return static_cast<LogicalKey>(static_cast<int>(LogicalKey::kDigit0) + digit);
}
constexpr LogicalKey functionKey(int n) {
  return static_cast<LogicalKey>(static_cast<int>(LogicalKey::kF1) + n - 1);
}
constexpr LogicalKey keypadDigitKey(int digit) {
  return static_cast<LogicalKey>(static_cast<int>(LogicalKey::kKeypad0) + digit);
}

}  // namespace graf::host
