/*
 * Checks the path from SDL's key data to the program's keystrokes. A key symbol and its place on
 * the keyboard become a logical key, SDL's modifier bits become Modifiers, and mapKeyDown combines
 * both into a press with an optional keystroke and flags. Plain characters are left to SDL's
 * separate text events, which mapTextInput converts. The tests follow these stages in order and
 * then check that the two routes never both deliver the same character.
 */
#include "host/sdl/sdl_keymap.h"

#include <gtest/gtest.h>

#include "host/keyboard/typed_keys.h"

namespace graf::host {
namespace {

using K = LogicalKey;

// Symbol and place are given separately so that a case can imitate another layout: SDLK_z at
// SDL_SCANCODE_Y is the Z key of a QWERTZ keyboard.
SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  k.mod = mod;
  return k;
}

// A keystroke with a character code: ord(13) is {13, 0}, the Enter key.
Keystroke ord(int code) {
  return {static_cast<std::uint8_t>(code), 0};
}
// A keystroke without a character, told apart by its zero code: ext(72) is {0, 72}, the Up key.
Keystroke ext(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// The PC table itself is tested in tests/unit/host/keyboard/key_table_test.cpp; here only how SDL's
// symbols and places become logical keys.
TEST(SdlKeymap, KeysBecomeLogicalKeys) {
  // The first part pairs each symbol with its US place, so it can't show which of the two decides.
  // The cases after it make them disagree: 0x011B at the place of 2 must give kDigit2, while
  // SDLK_m at the place of the semicolon must give kM.
  const struct {
    const char* name;
    SDL_Keysym keysym;
    LogicalKey want;
  } cases[] = {
      {"a", keysym(SDLK_a, SDL_SCANCODE_A), K::kA},
      {"z", keysym(SDLK_z, SDL_SCANCODE_Z), K::kZ},
      {"1", keysym(SDLK_1, SDL_SCANCODE_1), K::kDigit1},
      {"9", keysym(SDLK_9, SDL_SCANCODE_9), K::kDigit9},
      {"0", keysym(SDLK_0, SDL_SCANCODE_0), K::kDigit0},
      {"`", keysym(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE), K::kGrave},
      {"-", keysym(SDLK_MINUS, SDL_SCANCODE_MINUS), K::kMinus},
      {"=", keysym(SDLK_EQUALS, SDL_SCANCODE_EQUALS), K::kEquals},
      {"[", keysym(SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET), K::kLeftBracket},
      {"]", keysym(SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET), K::kRightBracket},
      {"\\", keysym(SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH), K::kBackslash},
      {";", keysym(SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON), K::kSemicolon},
      {"'", keysym(SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE), K::kApostrophe},
      {",", keysym(SDLK_COMMA, SDL_SCANCODE_COMMA), K::kComma},
      {".", keysym(SDLK_PERIOD, SDL_SCANCODE_PERIOD), K::kPeriod},
      {"/", keysym(SDLK_SLASH, SDL_SCANCODE_SLASH), K::kSlash},
      {"Space", keysym(SDLK_SPACE, SDL_SCANCODE_SPACE), K::kSpace},
      {"Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), K::kEnter},
      {"Backspace", keysym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), K::kBackspace},
      {"Tab", keysym(SDLK_TAB, SDL_SCANCODE_TAB), K::kTab},
      {"Esc", keysym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), K::kEscape},
      {"Up", keysym(SDLK_UP, SDL_SCANCODE_UP), K::kUp},
      {"Down", keysym(SDLK_DOWN, SDL_SCANCODE_DOWN), K::kDown},
      {"Left", keysym(SDLK_LEFT, SDL_SCANCODE_LEFT), K::kLeft},
      {"Right", keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT), K::kRight},
      {"Home", keysym(SDLK_HOME, SDL_SCANCODE_HOME), K::kHome},
      {"End", keysym(SDLK_END, SDL_SCANCODE_END), K::kEnd},
      {"PgUp", keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), K::kPageUp},
      {"PgDn", keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), K::kPageDown},
      {"Ins", keysym(SDLK_INSERT, SDL_SCANCODE_INSERT), K::kInsert},
      {"Del", keysym(SDLK_DELETE, SDL_SCANCODE_DELETE), K::kDelete},
      {"F1", keysym(SDLK_F1, SDL_SCANCODE_F1), K::kF1},
      {"F10", keysym(SDLK_F10, SDL_SCANCODE_F10), K::kF10},
      {"F11", keysym(SDLK_F11, SDL_SCANCODE_F11), K::kF11},
      {"F12", keysym(SDLK_F12, SDL_SCANCODE_F12), K::kF12},
      {"keypad 0", keysym(SDLK_KP_0, SDL_SCANCODE_KP_0), K::kKeypad0},
      {"keypad 1", keysym(SDLK_KP_1, SDL_SCANCODE_KP_1), K::kKeypad1},
      {"keypad 5", keysym(SDLK_KP_5, SDL_SCANCODE_KP_5), K::kKeypad5},
      {"keypad 9", keysym(SDLK_KP_9, SDL_SCANCODE_KP_9), K::kKeypad9},
      {"keypad .", keysym(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), K::kKeypadPeriod},
      {"keypad Enter", keysym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), K::kKeypadEnter},
      {"keypad +", keysym(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), K::kKeypadPlus},
      {"keypad -", keysym(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), K::kKeypadMinus},
      {"keypad *", keysym(SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY), K::kKeypadMultiply},
      {"keypad /", keysym(SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE), K::kKeypadDivide},
      {"Pause", keysym(SDLK_PAUSE, SDL_SCANCODE_PAUSE), K::kPause},
      {"PrtSc", keysym(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN), K::kPrintScreen},
      {"Scroll Lock", keysym(SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK), K::kScrollLock},
      {"Num Lock", keysym(SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR), K::kNumLock},
      // Letters follow the layout, everything else its place: a Czech keyboard has z where
      // a US one has y, e-caron where it has 2 and u-ring where it has ;.
      {"z on QWERTZ", keysym(SDLK_z, SDL_SCANCODE_Y), K::kZ},
      {"y on QWERTZ", keysym(SDLK_y, SDL_SCANCODE_Z), K::kY},
      {"m on AZERTY", keysym(SDLK_m, SDL_SCANCODE_SEMICOLON), K::kM},
      {"e-caron on Czech", keysym(0x011B, SDL_SCANCODE_2), K::kDigit2},
      {"u-ring on Czech", keysym(0x016F, SDL_SCANCODE_SEMICOLON), K::kSemicolon},
      {"Cyrillic letter", keysym(0x0444, SDL_SCANCODE_A), K::kA},
      {"/ at the US [ place", keysym(SDLK_SLASH, SDL_SCANCODE_LEFTBRACKET), K::kLeftBracket},
      // Named keys go by their symbol: the place a remapped key sits at does not count.
      {"Esc on the Caps Lock key", keysym(SDLK_ESCAPE, SDL_SCANCODE_CAPSLOCK), K::kEscape},
      {"Home, no place", keysym(SDLK_HOME, SDL_SCANCODE_UNKNOWN), K::kHome},
      {"F13", keysym(SDLK_F13, SDL_SCANCODE_F13), K::kNone},
      {"Shift", keysym(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), K::kNone},
      {"the key left of Z", keysym(SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH), K::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(logicalKeyOf(c.keysym), c.want) << c.name;
}

// Either Shift and either Ctrl count, but only the left Alt does. If the right one set alt,
// characters typed with AltGr would turn into Alt keystrokes.
TEST(SdlKeymap, ModifiersAreShiftCtrlLeftAltAndNumLock) {
  const struct {
    const char* name;
    // A mask of KMOD bits as SDL delivers it, so several modifiers can be set together, as in the
    // last case.
    Uint16 mod;
    bool shift, ctrl, alt, num_lock;
  } cases[] = {
      {"none", KMOD_NONE, false, false, false, false},
      {"left Shift", KMOD_LSHIFT, true, false, false, false},
      {"right Shift", KMOD_RSHIFT, true, false, false, false},
      {"left Ctrl", KMOD_LCTRL, false, true, false, false},
      {"right Ctrl", KMOD_RCTRL, false, true, false, false},
      {"left Alt", KMOD_LALT, false, false, true, false},
      {"right Alt is AltGr", KMOD_RALT, false, false, false, false},
      {"Num Lock", KMOD_NUM, false, false, false, true},
      {"Caps Lock and GUI count for nothing", KMOD_CAPS | KMOD_LGUI, false, false, false, false},
      {"all", KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_NUM, true, true, true, true},
  };
  // All four fields are compared for each mask, so a bit that leaks into the wrong modifier fails
  // as well as one that is missed.
  for (const auto& c : cases) {
    const Modifiers m = modifiersOf(c.mod);
    EXPECT_EQ(m.shift, c.shift) << c.name;
    EXPECT_EQ(m.ctrl, c.ctrl) << c.name;
    EXPECT_EQ(m.alt, c.alt) << c.name;
    EXPECT_EQ(m.num_lock, c.num_lock) << c.name;
  }
}

// Whole presses: a character comes once, as text or as a key, never both.
TEST(SdlKeymap, CharactersComeAsTextAndOtherKeysAsKeystrokes) {
  const struct {
    const char* name;
    SDL_Keysym keysym;
    // Empty means that key-down queues nothing. For a printable key the character is then expected
    // from the text event; for Ctrl+F13 there is no keystroke at all.
    std::optional<Keystroke> want;
    // Set when a text event that may follow must be dropped. Alt+A already gave ext(30), so a text
    // "a" after it would type a second key. It doesn't depend on a keystroke being produced:
    // Ctrl+F13 gives none and still sets it. AltGr+Q leaves it clear, because there the text is
    // the wanted result.
    bool swallow_text;
  } cases[] = {
      {"a", keysym(SDLK_a, SDL_SCANCODE_A), std::nullopt, false},
      {"Shift+1", keysym(SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT), std::nullopt, false},
      {"Space", keysym(SDLK_SPACE, SDL_SCANCODE_SPACE), std::nullopt, false},
      {"keypad 7, Num Lock on", keysym(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM), std::nullopt,
       false},
      {"AltGr+Q", keysym(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), std::nullopt, false},
      {"the key left of Z", keysym(SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH), std::nullopt, false},
      {"keypad 7, Num Lock off", keysym(SDLK_KP_7, SDL_SCANCODE_KP_7), ext(71), false},
      {"Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), ord(13), false},
      {"Up", keysym(SDLK_UP, SDL_SCANCODE_UP), ext(72), false},
      {"Alt+A", keysym(SDLK_a, SDL_SCANCODE_A, KMOD_LALT), ext(30), true},
      {"Alt+Z on QWERTZ", keysym(SDLK_z, SDL_SCANCODE_Y, KMOD_LALT), ext(44), true},
      {"Ctrl+Y on QWERTZ", keysym(SDLK_y, SDL_SCANCODE_Z, KMOD_LCTRL), ord(25), true},
      {"Alt+2 on Czech", keysym(0x011B, SDL_SCANCODE_2, KMOD_LALT), ext(121), true},
      {"Ctrl+2 on Czech", keysym(0x011B, SDL_SCANCODE_2, KMOD_RCTRL), ext(3), true},
      {"Alt+Cyrillic letter", keysym(0x0444, SDL_SCANCODE_A, KMOD_LALT), ext(30), true},
      {"Ctrl+F13", keysym(SDLK_F13, SDL_SCANCODE_F13, KMOD_LCTRL), std::nullopt, true},
  };
  for (const auto& c : cases) {
    // The modifiers travel inside the keysym, so one call covers key lookup, modifier decoding and
    // the choice between text and keystroke. Keypad 7 shows it: with KMOD_NUM it is left to the
    // text event, without it the result is ext(71).
    const KeyPress p = mapKeyDown(c.keysym, false);
    EXPECT_EQ(p.key, c.want) << c.name;
    EXPECT_EQ(p.swallow_text, c.swallow_text) << c.name;
  }
}

TEST(SdlKeymap, HostFlagsAndActionsPassThrough) {
  const SDL_Keysym ctrl_break = keysym(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL);
  EXPECT_TRUE(mapKeyDown(ctrl_break, false).break_request);
  // The same press with true as second argument must not ask for a break again.
  EXPECT_FALSE(mapKeyDown(ctrl_break, true).break_request);
  const KeyPress echo =
      mapKeyDown(keysym(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_RCTRL), false);
  EXPECT_TRUE(echo.echo_press);
  // An echo press raises its flag and also queues a keystroke, so the two results don't exclude
  // each other.
  EXPECT_EQ(echo.key, ext(114));
  EXPECT_TRUE(mapKeyDown(keysym(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN), false).snapshot);
  EXPECT_TRUE(
      mapKeyDown(keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), false).toggle_fullscreen);
  // Only left Alt switches to full screen, which follows from right Alt not setting the alt
  // modifier.
  EXPECT_FALSE(
      mapKeyDown(keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT), false).toggle_fullscreen)
      << "AltGr+Enter is Enter";
}

// Text events carry UTF-8, and each character gives one keystroke however many bytes it takes: the
// 1 + 2 + 2 + 3 bytes below become four. Unlike utf8ToCp437, which drops characters that code page
// 437 lacks, this route gives c for c-caron and the refused key for the euro sign.
TEST(SdlKeymap, TextInputBecomesTheTypedKeys) {
  // x, a-acute, c-caron, the euro sign
  const std::vector<Keystroke> want = {{'x', 0}, {0xA0, 0}, {'c', 0}, kRefusedKey};
  EXPECT_EQ(mapTextInput("x\xC3\xA1\xC4\x8D\xE2\x82\xAC"), want);
}

}  // namespace
}  // namespace graf::host
