#include "host/sdl/sdl_keymap.h"

#include <gtest/gtest.h>

namespace graf::host {
namespace {

SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  k.mod = mod;
  return k;
}

// A key whose symbol sits at its US place; only the places the mapping looks at.
SDL_Keysym key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Scancode place = SDL_SCANCODE_UNKNOWN;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    place = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (sym - SDLK_a));
  } else if (sym >= SDLK_1 && sym <= SDLK_9) {
    place = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (sym - SDLK_1));
  } else {
    switch (sym) {
      case SDLK_0:
        place = SDL_SCANCODE_0;
        break;
      case SDLK_MINUS:
        place = SDL_SCANCODE_MINUS;
        break;
      case SDLK_EQUALS:
        place = SDL_SCANCODE_EQUALS;
        break;
      case SDLK_LEFTBRACKET:
        place = SDL_SCANCODE_LEFTBRACKET;
        break;
      case SDLK_BACKSLASH:
        place = SDL_SCANCODE_BACKSLASH;
        break;
      case SDLK_RIGHTBRACKET:
        place = SDL_SCANCODE_RIGHTBRACKET;
        break;
      default:
        break;
    }
  }
  return keysym(sym, place, mod);
}

Keystroke ord(int code) {
  return {static_cast<std::uint8_t>(code), 0};
}
Keystroke ext(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

TEST(SdlKeymap, KeysArriveInTheirPcForm) {
  const struct {
    const char* name;
    SDL_Keysym keysym;
    std::optional<Keystroke> want;
  } cases[] = {
      {"Enter", key(SDLK_RETURN), ord(13)},
      {"keypad Enter", key(SDLK_KP_ENTER), ord(13)},
      {"Ctrl+Enter", key(SDLK_RETURN, KMOD_LCTRL), ord(10)},
      {"Backspace", key(SDLK_BACKSPACE), ord(8)},
      {"Tab", key(SDLK_TAB), ord(9)},
      {"Shift+Tab", key(SDLK_TAB, KMOD_LSHIFT), ext(15)},
      {"Esc", key(SDLK_ESCAPE), ord(27)},
      {"Ctrl+A", key(SDLK_a, KMOD_LCTRL), ord(1)},
      {"Ctrl+C", key(SDLK_c, KMOD_RCTRL), ord(3)},
      {"Ctrl+Shift+Z", key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), ord(26)},
      {"Ctrl+[", key(SDLK_LEFTBRACKET, KMOD_LCTRL), ord(27)},
      {"Ctrl+\\", key(SDLK_BACKSLASH, KMOD_LCTRL), ord(28)},
      {"Ctrl+]", key(SDLK_RIGHTBRACKET, KMOD_LCTRL), ord(29)},
      {"Ctrl+2", key(SDLK_2, KMOD_LCTRL), ext(3)},
      {"Ctrl+6", key(SDLK_6, KMOD_LCTRL), ord(30)},
      {"Ctrl+-", key(SDLK_MINUS, KMOD_LCTRL), ord(31)},
      {"Ctrl+Backspace", key(SDLK_BACKSPACE, KMOD_LCTRL), ord(127)},
      {"Alt+Q", key(SDLK_q, KMOD_LALT), ext(16)},
      {"Alt+P", key(SDLK_p, KMOD_LALT), ext(25)},
      {"Alt+A", key(SDLK_a, KMOD_LALT), ext(30)},
      {"Alt+L", key(SDLK_l, KMOD_LALT), ext(38)},
      {"Alt+Z", key(SDLK_z, KMOD_LALT), ext(44)},
      {"Alt+M", key(SDLK_m, KMOD_LALT), ext(50)},
      {"Alt+Shift+C", key(SDLK_c, KMOD_LALT | KMOD_LSHIFT), ext(46)},
      {"F1", key(SDLK_F1), ext(59)},
      {"F10", key(SDLK_F10), ext(68)},
      {"Shift+F1", key(SDLK_F1, KMOD_LSHIFT), ext(84)},
      {"Shift+F10", key(SDLK_F10, KMOD_RSHIFT), ext(93)},
      {"Ctrl+F1", key(SDLK_F1, KMOD_LCTRL), ext(94)},
      {"Ctrl+F10", key(SDLK_F10, KMOD_LCTRL), ext(103)},
      {"Alt+F1", key(SDLK_F1, KMOD_LALT), ext(104)},
      {"Alt+F10", key(SDLK_F10, KMOD_LALT), ext(113)},
      {"F11", key(SDLK_F11), ext(133)},
      {"F12", key(SDLK_F12), ext(134)},
      {"Shift+F11", key(SDLK_F11, KMOD_LSHIFT), ext(135)},
      {"Shift+F12", key(SDLK_F12, KMOD_LSHIFT), ext(136)},
      {"Ctrl+F11", key(SDLK_F11, KMOD_LCTRL), ext(137)},
      {"Ctrl+F12", key(SDLK_F12, KMOD_LCTRL), ext(138)},
      {"Alt+F11", key(SDLK_F11, KMOD_LALT), ext(139)},
      {"Alt+F12", key(SDLK_F12, KMOD_LALT), ext(140)},
      {"Home", key(SDLK_HOME), ext(71)},
      {"Up", key(SDLK_UP), ext(72)},
      {"PgUp", key(SDLK_PAGEUP), ext(73)},
      {"Left", key(SDLK_LEFT), ext(75)},
      {"Right", key(SDLK_RIGHT), ext(77)},
      {"End", key(SDLK_END), ext(79)},
      {"Down", key(SDLK_DOWN), ext(80)},
      {"PgDn", key(SDLK_PAGEDOWN), ext(81)},
      {"Ins", key(SDLK_INSERT), ext(82)},
      {"Del", key(SDLK_DELETE), ext(83)},
      {"Shift+Left", key(SDLK_LEFT, KMOD_LSHIFT), ext(75)},
      {"Ctrl+PrtSc", key(SDLK_PRINTSCREEN, KMOD_LCTRL), ext(114)},
      {"Ctrl+Left", key(SDLK_LEFT, KMOD_LCTRL), ext(115)},
      {"Ctrl+Right", key(SDLK_RIGHT, KMOD_LCTRL), ext(116)},
      {"Ctrl+End", key(SDLK_END, KMOD_LCTRL), ext(117)},
      {"Ctrl+PgDn", key(SDLK_PAGEDOWN, KMOD_LCTRL), ext(118)},
      {"Ctrl+Home", key(SDLK_HOME, KMOD_LCTRL), ext(119)},
      {"Ctrl+PgUp", key(SDLK_PAGEUP, KMOD_LCTRL), ext(132)},
      {"Alt+1", key(SDLK_1, KMOD_LALT), ext(120)},
      {"Alt+9", key(SDLK_9, KMOD_LALT), ext(128)},
      {"Alt+0", key(SDLK_0, KMOD_LALT), ext(129)},
      {"Alt+-", key(SDLK_MINUS, KMOD_LALT), ext(130)},
      {"Alt+=", key(SDLK_EQUALS, KMOD_LALT), ext(131)},
      // Num Lock off: the keypad is the cursor block; on: it types digits as text.
      {"keypad 7, Num Lock off", key(SDLK_KP_7), ext(71)},
      {"keypad 2, Num Lock off", key(SDLK_KP_2), ext(80)},
      {"keypad ., Num Lock off", key(SDLK_KP_PERIOD), ext(83)},
      {"Ctrl+keypad 4, Num Lock off", key(SDLK_KP_4, KMOD_LCTRL), ext(115)},
      {"keypad 7, Num Lock on", key(SDLK_KP_7, KMOD_NUM), std::nullopt},
      // Letters follow the layout, the digit row its place: a Czech keyboard has z where
      // a US one has y, and e-caron where it has 2.
      {"Alt+Z on QWERTZ", keysym(SDLK_z, SDL_SCANCODE_Y, KMOD_LALT), ext(44)},
      {"Ctrl+Y on QWERTZ", keysym(SDLK_y, SDL_SCANCODE_Z, KMOD_LCTRL), ord(25)},
      {"Alt+2 on Czech", keysym(0x011B, SDL_SCANCODE_2, KMOD_LALT), ext(121)},
      {"Alt+Cyrillic letter", keysym(0x0444, SDL_SCANCODE_A, KMOD_LALT), ext(30)},
      // Keys outside the extended list are no key at all.
      {"Ctrl+Up", key(SDLK_UP, KMOD_LCTRL), std::nullopt},
      {"Ctrl+Down", key(SDLK_DOWN, KMOD_LCTRL), std::nullopt},
      {"Ctrl+Ins", key(SDLK_INSERT, KMOD_LCTRL), std::nullopt},
      {"Alt+Home", key(SDLK_HOME, KMOD_LALT), std::nullopt},
      {"Ctrl+Tab", key(SDLK_TAB, KMOD_LCTRL), std::nullopt},
      {"keypad 5, Num Lock off", key(SDLK_KP_5), std::nullopt},
      {"F13", key(SDLK_F13), std::nullopt},
      // Printable keys type through text input only.
      {"a", key(SDLK_a), std::nullopt},
      {"Shift+1", key(SDLK_1, KMOD_LSHIFT), std::nullopt},
      {"AltGr+Q", key(SDLK_q, KMOD_RALT), std::nullopt},
      {"Shift alone", key(SDLK_LSHIFT, KMOD_LSHIFT), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapKeyDown(c.keysym, false).key, c.want) << c.name;
    EXPECT_EQ(mapKeyDown(c.keysym, true).key, c.want) << c.name << " repeated";
  }
}

TEST(SdlKeymap, BreakPauseAndEchoSetFlagsOnce) {
  const struct {
    const char* name;
    SDL_Keysym keysym;
    bool break_request, pause_press, echo_press, queued;
  } cases[] = {
      {"Ctrl+Break", key(SDLK_PAUSE, KMOD_LCTRL), true, false, false, false},
      {"Pause", key(SDLK_PAUSE), false, true, false, false},
      {"Ctrl+NumLock", key(SDLK_NUMLOCKCLEAR, KMOD_RCTRL), false, true, false, false},
      {"NumLock", key(SDLK_NUMLOCKCLEAR), false, false, false, false},
      {"Ctrl+PrtSc", key(SDLK_PRINTSCREEN, KMOD_LCTRL), false, false, true, true},
  };
  for (const auto& c : cases) {
    const KeyPress p = mapKeyDown(c.keysym, false);
    EXPECT_EQ(p.break_request, c.break_request) << c.name;
    EXPECT_EQ(p.pause_press, c.pause_press) << c.name;
    EXPECT_EQ(p.echo_press, c.echo_press) << c.name;
    EXPECT_EQ(p.key.has_value(), c.queued) << c.name;
    const KeyPress held = mapKeyDown(c.keysym, true);
    EXPECT_FALSE(held.break_request || held.pause_press || held.echo_press)
        << c.name << ": auto-repeat must not toggle a flag again";
  }
}

TEST(SdlKeymap, WindowActionsAreNotKeys) {
  const KeyPress shot = mapKeyDown(key(SDLK_PRINTSCREEN), false);
  EXPECT_TRUE(shot.snapshot);
  EXPECT_FALSE(shot.key);
  EXPECT_FALSE(mapKeyDown(key(SDLK_PRINTSCREEN), true).snapshot);
  EXPECT_FALSE(mapKeyDown(key(SDLK_PRINTSCREEN, KMOD_LCTRL), false).snapshot);

  const KeyPress full = mapKeyDown(key(SDLK_RETURN, KMOD_LALT), false);
  EXPECT_TRUE(full.toggle_fullscreen);
  EXPECT_FALSE(full.key);
  EXPECT_FALSE(mapKeyDown(key(SDLK_RETURN), false).toggle_fullscreen);
}

TEST(SdlKeymap, TextOfCtrlAndAltPressesIsSwallowed) {
  EXPECT_TRUE(mapKeyDown(key(SDLK_a, KMOD_LALT), false).swallow_text);
  EXPECT_TRUE(mapKeyDown(key(SDLK_2, KMOD_LCTRL), false).swallow_text);
  EXPECT_FALSE(mapKeyDown(key(SDLK_a), false).swallow_text);
  EXPECT_FALSE(mapKeyDown(key(SDLK_a, KMOD_LSHIFT), false).swallow_text);
  EXPECT_FALSE(mapKeyDown(key(SDLK_q, KMOD_RALT), false).swallow_text) << "AltGr types";
}

TEST(SdlKeymap, TextInputBecomesCodePage437) {
  const struct {
    const char* utf8;
    std::string want;
  } cases[] = {
      {"a", "a"},
      {"Praha, Brno", "Praha, Brno"},
      {"\xC3\xA1", "\xA0"},              // á
      {"\xC3\xA9", "\x82"},              // é
      {"\xC3\xBC\xC3\x87", "\x81\x80"},  // ü Ç
      {"\xC2\xA0", "\xFF"},              // no-break space
      {"\xE2\x96\x88", "\xDB"},          // full block
      {"\xCE\xB1", "\xE0"},              // alpha
      {"\xC4\x8D", ""},                  // č has no form
      {"\xE2\x82\xAC", ""},              // euro sign
      {"\xF0\x9F\x98\x80", ""},          // emoji
      {"\x7F\x01", ""},                  // control characters come as keys, never as text
      {"\xC3", ""},                      // cut-off sequence
      {"\xC3x", "x"},                    // bad continuation: the next byte still counts
      {"\xC0\xAF", ""},                  // overlong slash
      {"\xED\xA0\x80", ""},              // surrogate
      {"x\xC3\xA1y", "x\xA0y"},
  };
  for (const auto& c : cases) EXPECT_EQ(mapTextInput(c.utf8), c.want) << c.utf8;
}

}  // namespace
}  // namespace graf::host
