#include "host/web/web_keymap.h"

#include <utility>

#include "host/keyboard/typed_keys.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {

namespace {

using enum LogicalKey;

// The keys whose place is all that counts; letters, digits, function and keypad digit
// keys are counted from their first instead.
constexpr std::pair<std::string_view, LogicalKey> kPlaces[] = {
    {"Backquote", kGrave},
    {"Minus", kMinus},
    {"Equal", kEquals},
    {"BracketLeft", kLeftBracket},
    {"BracketRight", kRightBracket},
    {"Backslash", kBackslash},
    {"IntlBackslash", kBackslash},
    {"Semicolon", kSemicolon},
    {"Quote", kApostrophe},
    {"Comma", kComma},
    {"Period", kPeriod},
    {"Slash", kSlash},
    {"Space", kSpace},
    {"Enter", kEnter},
    {"Backspace", kBackspace},
    {"Tab", kTab},
    {"Escape", kEscape},
    {"ArrowUp", kUp},
    {"ArrowDown", kDown},
    {"ArrowLeft", kLeft},
    {"ArrowRight", kRight},
    {"Home", kHome},
    {"End", kEnd},
    {"PageUp", kPageUp},
    {"PageDown", kPageDown},
    {"Insert", kInsert},
    {"Delete", kDelete},
    {"NumpadDecimal", kKeypadPeriod},
    {"NumpadEnter", kKeypadEnter},
    {"NumpadAdd", kKeypadPlus},
    {"NumpadSubtract", kKeypadMinus},
    {"NumpadMultiply", kKeypadMultiply},
    {"NumpadDivide", kKeypadDivide},
    {"Pause", kPause},
    {"PrintScreen", kPrintScreen},
    {"ScrollLock", kScrollLock},
    {"NumLock", kNumLock},
    // Some keyboards and browsers name the same keys otherwise.
    {"Cancel", kPause},
    {"Help", kInsert},
    {"NumpadComma", kKeypadPeriod},
    {"Up", kUp},
    {"Down", kDown},
    {"Left", kLeft},
    {"Right", kRight},
    {"Esc", kEscape},
};

// A number of one or two digits after `prefix`, within [low, high].
int numberAfter(std::string_view code, std::string_view prefix, int low, int high) {
  if (!code.starts_with(prefix)) return -1;
  const std::string_view digits = code.substr(prefix.size());
  if (digits.empty() || digits.size() > 2) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n >= low && n <= high ? n : -1;
}

bool isKeypadDigit(LogicalKey logical) {
  return logical >= kKeypad0 && logical <= kKeypad9;
}

int latinLetterIndex(std::string_view text) {
  if (text.size() != 1) return -1;
  const char c = text[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

// The keystroke of the single character `key` names, if it names one.
std::optional<Keystroke> typedCharacter(std::string_view key) {
  if (key.empty() || key.size() > 4) return std::nullopt;
  const std::u32string characters = utf8CodePoints(key);
  if (characters.size() != 1) return std::nullopt;
  return typedKey(characters[0]);
}

}  // namespace

LogicalKey logicalKeyOf(std::string_view code, std::string_view key) {
  if (code.size() == 4 && code.starts_with("Key")) {
    const int from_layout = latinLetterIndex(key);
    const int from_place = latinLetterIndex(code.substr(3));
    if (from_layout >= 0) return letterKey(from_layout);
    if (from_place >= 0) return letterKey(from_place);
    return kNone;
  }
  if (const int d = numberAfter(code, "Digit", 0, 9); d >= 0) return digitKey(d);
  if (const int f = numberAfter(code, "F", 1, 12); f >= 0) return functionKey(f);
  if (const int k = numberAfter(code, "Numpad", 0, 9); k >= 0) return keypadDigitKey(k);
  for (const auto& [name, logical] : kPlaces) {
    if (name == code) return logical;
  }
  return kNone;
}

KeyPress webKeyPress(std::string_view code, std::string_view key, Modifiers mods, bool repeat) {
  const LogicalKey logical = logicalKeyOf(code, key);
  // Browsers do not always know the Num Lock state (and some report it off on keyboards
  // without the key); the character the event names is what the user sees typed.
  if (code.starts_with("Numpad") && (isKeypadDigit(logical) || logical == kKeypadPeriod)) {
    mods.num_lock = typedCharacter(key).has_value();
  }
  KeyPress press;
  if (logical != kNone) {
    press = pcKeyPress(logical, mods, repeat);
  } else {
    // A key of the layout that a US keyboard lacks can still type its character.
    press.typed = !mods.ctrl && !mods.alt;
  }
  if (press.typed) {
    // `key` names a key that types nothing ("Dead", "Unidentified") in more than one
    // character; a typed character is a single code point.
    press.key.reset();
    press.key = typedCharacter(key);
  }
  return press;
}

}  // namespace graf::host
