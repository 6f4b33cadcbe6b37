/*
 * Turns SDL key-down and text events into the program's logical keys and keystrokes, keeping no
 * state between calls. A key-down goes first through a lookup by symbol, then by letter, then by
 * place, and the key found is handed with its modifiers to the shared PC keyboard table.
 * Characters take a separate path as UTF-8 text, so a key that types one must not also give a
 * keystroke on its way down.
 */
#include "host/sdl/sdl_keymap.h"

#include "host/keyboard/typed_keys.h"

namespace graf::host {
namespace {

using K = LogicalKey;

// The keys that SDL names by symbol whatever the layout.
LogicalKey namedKeyOf(SDL_Keycode sym) {
  // SDL numbers F1 to F12 in one run, so F3 gives 2 + 1 = 3. F13 and above match nothing and end
  // as kNone.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return functionKey(static_cast<int>(sym - SDLK_F1) + 1);
  // SDL puts keypad 0 after keypad 9, not before 1, so it stays out of this range and has its own
  // case below.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    return keypadDigitKey(static_cast<int>(sym - SDLK_KP_1) + 1);
  }
  switch (sym) {
    case SDLK_RETURN:
      return K::kEnter;
    case SDLK_BACKSPACE:
      return K::kBackspace;
    case SDLK_TAB:
      return K::kTab;
    case SDLK_ESCAPE:
      return K::kEscape;
    case SDLK_UP:
      return K::kUp;
    case SDLK_DOWN:
      return K::kDown;
    case SDLK_LEFT:
      return K::kLeft;
    case SDLK_RIGHT:
      return K::kRight;
    case SDLK_HOME:
      return K::kHome;
    case SDLK_END:
      return K::kEnd;
    case SDLK_PAGEUP:
      return K::kPageUp;
    case SDLK_PAGEDOWN:
      return K::kPageDown;
    case SDLK_INSERT:
      return K::kInsert;
    case SDLK_DELETE:
      return K::kDelete;
    case SDLK_KP_0:
      return K::kKeypad0;
    case SDLK_KP_PERIOD:
      return K::kKeypadPeriod;
    case SDLK_KP_ENTER:
      return K::kKeypadEnter;
    case SDLK_KP_PLUS:
      return K::kKeypadPlus;
    case SDLK_KP_MINUS:
      return K::kKeypadMinus;
    case SDLK_KP_MULTIPLY:
      return K::kKeypadMultiply;
    case SDLK_KP_DIVIDE:
      return K::kKeypadDivide;
    case SDLK_PAUSE:
      return K::kPause;
    case SDLK_PRINTSCREEN:
      return K::kPrintScreen;
    case SDLK_SCROLLLOCK:
      return K::kScrollLock;
    case SDLK_NUMLOCKCLEAR:
      return K::kNumLock;
    default:
      return K::kNone;
  }
}

// The digit row, the space bar and the punctuation keys by their place.
LogicalKey placedKeyOf(SDL_Scancode place) {
  // As on the keypad, the place of 0 follows that of 9 and needs its own case.
  if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) {
    return digitKey(static_cast<int>(place - SDL_SCANCODE_1) + 1);
  }
  switch (place) {
    case SDL_SCANCODE_0:
      return K::kDigit0;
    case SDL_SCANCODE_GRAVE:
      return K::kGrave;
    case SDL_SCANCODE_MINUS:
      return K::kMinus;
    case SDL_SCANCODE_EQUALS:
      return K::kEquals;
    case SDL_SCANCODE_LEFTBRACKET:
      return K::kLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return K::kRightBracket;
    case SDL_SCANCODE_BACKSLASH:
      return K::kBackslash;
    case SDL_SCANCODE_SEMICOLON:
      return K::kSemicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return K::kApostrophe;
    case SDL_SCANCODE_COMMA:
      return K::kComma;
    case SDL_SCANCODE_PERIOD:
      return K::kPeriod;
    case SDL_SCANCODE_SLASH:
      return K::kSlash;
    case SDL_SCANCODE_SPACE:
      return K::kSpace;
    default:
      return K::kNone;
  }
}

}  // namespace

// The order decides. On a French keyboard the key at the US semicolon place has the symbol m, so
// it must be found as a letter before its place is looked at. A Cyrillic layout gives no symbol
// from a to z, so there the letter comes from the place.
LogicalKey logicalKeyOf(const SDL_Keysym& k) {
  if (const LogicalKey named = namedKeyOf(k.sym); named != K::kNone) return named;
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) return letterKey(static_cast<int>(k.sym - SDLK_a));
  if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z) {
    return letterKey(static_cast<int>(k.scancode - SDL_SCANCODE_A));
  }
  return placedKeyOf(k.scancode);
}

Modifiers modifiersOf(Uint16 mod) {
  // The flags fill Modifiers by position, so their order must stay that of its fields.
  return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_LALT) != 0,
          (mod & KMOD_NUM) != 0};
}

KeyPress mapKeyDown(const SDL_Keysym& keysym, bool repeat) {
  // Only the keystroke is dropped for a typing key; the other fields of the press go on to the
  // caller.
  KeyPress press = pcKeyPress(logicalKeyOf(keysym), modifiersOf(keysym.mod), repeat);
  // The character arrives as a text event, in the layout's form.
  if (press.typed) press.key.reset();
  return press;
}

std::vector<Keystroke> mapTextInput(std::string_view utf8) {
  return typedKeys(utf8);
}

}  // namespace graf::host
