#include "host/sdl/sdl_keymap.h"

#include <array>

#include "host/unicode_to_cp437.h"

namespace graf::host {
namespace {

Keystroke ordinary(int code) {
  return {static_cast<std::uint8_t>(code), 0};
}
Keystroke extended(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// Scan codes of the letters a..z, which Alt+letter reports.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

struct Mods {
  bool shift, ctrl, alt, num_lock;
};

// The letter of a key: the layout's letter when it gives one (so Alt+Z is the key marked
// Z on a German or Czech keyboard), else the letter at that place on a US keyboard.
std::optional<int> letterOf(const SDL_Keysym& k) {
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) return static_cast<int>(k.sym - SDLK_a);
  if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z)
    return static_cast<int>(k.scancode - SDL_SCANCODE_A);
  return std::nullopt;
}

// The digit row by place: the layout may put other characters there (a Czech one does).
std::optional<int> digitRowIndexOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) return static_cast<int>(s - SDL_SCANCODE_1);
  if (s == SDL_SCANCODE_MINUS) return 10;
  if (s == SDL_SCANCODE_EQUALS) return 11;
  return std::nullopt;
}

std::optional<Keystroke> functionKey(int n, const Mods& m) {  // n = 1..12
  if (n <= 10) {
    if (m.alt) return extended(104 + n - 1);
    if (m.ctrl) return extended(94 + n - 1);
    if (m.shift) return extended(84 + n - 1);
    return extended(59 + n - 1);
  }
  const int k = n - 11;  // 0 for F11, 1 for F12
  if (m.alt) return extended(139 + k);
  if (m.ctrl) return extended(137 + k);
  if (m.shift) return extended(135 + k);
  return extended(133 + k);
}

enum class Nav { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel };

std::optional<Nav> navOf(const SDL_Keysym& k, bool num_lock) {
  switch (k.sym) {
    case SDLK_HOME:
      return Nav::kHome;
    case SDLK_UP:
      return Nav::kUp;
    case SDLK_PAGEUP:
      return Nav::kPgUp;
    case SDLK_LEFT:
      return Nav::kLeft;
    case SDLK_RIGHT:
      return Nav::kRight;
    case SDLK_END:
      return Nav::kEnd;
    case SDLK_DOWN:
      return Nav::kDown;
    case SDLK_PAGEDOWN:
      return Nav::kPgDn;
    case SDLK_INSERT:
      return Nav::kIns;
    case SDLK_DELETE:
      return Nav::kDel;
    default:
      break;
  }
  // With Num Lock on the keypad types digits through text input instead.
  if (num_lock) return std::nullopt;
  switch (k.sym) {
    case SDLK_KP_7:
      return Nav::kHome;
    case SDLK_KP_8:
      return Nav::kUp;
    case SDLK_KP_9:
      return Nav::kPgUp;
    case SDLK_KP_4:
      return Nav::kLeft;
    case SDLK_KP_6:
      return Nav::kRight;
    case SDLK_KP_1:
      return Nav::kEnd;
    case SDLK_KP_2:
      return Nav::kDown;
    case SDLK_KP_3:
      return Nav::kPgDn;
    case SDLK_KP_0:
      return Nav::kIns;
    case SDLK_KP_PERIOD:
      return Nav::kDel;
    default:
      return std::nullopt;
  }
}

// The cursor block's scan codes; with Ctrl only the combinations the keyboard services
// report exist, the rest are no key at all. Shift does not change these keys.
std::optional<Keystroke> navKey(Nav nav, const Mods& m) {
  static constexpr std::array<std::uint8_t, 10> kPlain = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
  static constexpr std::array<std::uint8_t, 10> kCtrl = {119, 0, 132, 115, 116, 117, 0, 118, 0, 0};
  const auto i = static_cast<std::size_t>(nav);
  if (m.alt) return std::nullopt;
  if (m.ctrl) return kCtrl[i] != 0 ? std::optional(extended(kCtrl[i])) : std::nullopt;
  return extended(kPlain[i]);
}

std::optional<Keystroke> ctrlPunctuation(const SDL_Keysym& k) {
  // By place, like the digit row: these are the US keys whose control codes the PC gives.
  switch (k.scancode) {
    case SDL_SCANCODE_LEFTBRACKET:
      return ordinary(27);
    case SDL_SCANCODE_BACKSLASH:
      return ordinary(28);
    case SDL_SCANCODE_RIGHTBRACKET:
      return ordinary(29);
    case SDL_SCANCODE_6:
      return ordinary(30);
    case SDL_SCANCODE_MINUS:
      return ordinary(31);
    case SDL_SCANCODE_2:
      return extended(3);
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyPress mapKeyDown(const SDL_Keysym& k, bool repeat) {
  const Mods m{(k.mod & KMOD_SHIFT) != 0, (k.mod & KMOD_CTRL) != 0, (k.mod & KMOD_LALT) != 0,
               (k.mod & KMOD_NUM) != 0};
  KeyPress press;
  // Any press that Ctrl or Alt turns into a key of its own must not also type a character.
  press.swallow_text = m.ctrl || m.alt;

  switch (k.sym) {
    case SDLK_PAUSE:
      if (repeat) return press;
      (m.ctrl ? press.break_request : press.pause_press) = true;
      return press;
    case SDLK_NUMLOCKCLEAR:
      if (m.ctrl && !repeat) press.pause_press = true;
      return press;
    case SDLK_PRINTSCREEN:
      if (m.ctrl) {
        press.echo_press = !repeat;
        press.key = extended(114);
      } else {
        press.snapshot = !repeat;
      }
      return press;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (m.alt) {
        press.toggle_fullscreen = !repeat;
        return press;
      }
      press.key = ordinary(m.ctrl ? 10 : 13);
      return press;
    case SDLK_BACKSPACE:
      if (!m.alt) press.key = ordinary(m.ctrl ? 127 : 8);
      return press;
    case SDLK_TAB:
      if (m.ctrl || m.alt) return press;
      press.key = m.shift ? extended(15) : ordinary(9);
      return press;
    case SDLK_ESCAPE:
      if (!m.alt) press.key = ordinary(27);
      return press;
    default:
      break;
  }

  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F12) {
    press.key = functionKey(static_cast<int>(k.sym - SDLK_F1) + 1, m);
    return press;
  }
  if (auto nav = navOf(k, m.num_lock)) {
    press.key = navKey(*nav, m);
    return press;
  }
  if (m.alt) {
    if (auto letter = letterOf(k)) {
      press.key = extended(kLetterScan[static_cast<std::size_t>(*letter)]);
    } else if (auto digit = digitRowIndexOf(k.scancode)) {
      press.key = extended(120 + *digit);
    }
    return press;
  }
  if (m.ctrl) {
    if (auto letter = letterOf(k)) {
      press.key = ordinary(*letter + 1);
    } else {
      press.key = ctrlPunctuation(k);
    }
    return press;
  }
  // Everything else types through text input.
  return press;
}

std::string mapTextInput(std::string_view utf8) {
  return utf8ToCp437(utf8);
}

}  // namespace graf::host
