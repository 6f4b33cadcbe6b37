#include "host/web/web_keymap.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/keyboard/typed_keys.h"

namespace graf::host {
namespace {

using K = LogicalKey;

TEST(WebKeymap, CodesNameTheirKeys) {
  const struct {
    const char* code;
    const char* key;
    LogicalKey want;
  } cases[] = {
      {"KeyA", "a", K::kA},
      {"KeyY", "z", K::kZ},  // a German or Czech layout: the key marked Z
      {"KeyQ", "й", K::kQ},  // not a Latin letter: the place decides
      {"Digit0", "é", K::kDigit0},
      {"Digit9", "9", K::kDigit9},
      {"F1", "F1", K::kF1},
      {"F12", "F12", K::kF12},
      {"F13", "F13", K::kNone},
      {"Numpad7", "Home", K::kKeypad7},
      {"NumpadDecimal", ".", K::kKeypadPeriod},
      {"NumpadEnter", "Enter", K::kKeypadEnter},
      {"Backquote", "`", K::kGrave},
      {"Quote", "'", K::kApostrophe},
      {"ArrowLeft", "ArrowLeft", K::kLeft},
      {"Pause", "Cancel", K::kPause},
      {"PrintScreen", "PrintScreen", K::kPrintScreen},
      {"IntlBackslash", "\\", K::kBackslash},
      {"ShiftLeft", "Shift", K::kNone},
      {"Key", "", K::kNone},
      {"KeyAB", "a", K::kNone},
      {"Digit10", "", K::kNone},
      {"", "", K::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(logicalKeyOf(c.code, c.key), c.want) << c.code;
}

// Typed keys give the layout's character in code page 437; the others their PC form.
TEST(WebKeymap, KeyPressesGiveTheLayoutsCharacterOrThePcKey) {
  constexpr Modifiers kNoMods{};
  constexpr Modifiers kShift{.shift = true};
  constexpr Modifiers kCtrl{.ctrl = true};
  constexpr Modifiers kAlt{.alt = true};
  const struct {
    const char* code;
    const char* key;
    Modifiers mods;
    std::optional<Keystroke> want;
  } cases[] = {
      {"KeyA", "a", kNoMods, Keystroke{'a', 0}},
      {"KeyA", "A", kShift, Keystroke{'A', 0}},
      {"Digit2", "ě", kNoMods, Keystroke{'e', 0}},  // no form in code page 437: its base letter
      {"Digit4", "€", kNoMods, kRefusedKey},        // no letter at all: refused, one beep
      {"Digit8", "á", kNoMods, Keystroke{160, 0}},  // a Czech layout's á
      {"Digit2", "@", kShift, Keystroke{'@', 0}},   // the layout's, not the US one's
      {"Equal", "Dead", kNoMods, std::nullopt},     // a dead key types later, or not
      {"KeyC", "c", kCtrl, Keystroke{3, 0}},
      {"KeyY", "z", kCtrl, Keystroke{26, 0}},  // Ctrl+Z on a German layout
      {"KeyX", "x", kAlt, Keystroke{0, 45}},   // Alt+X: its extended key only
      {"Enter", "Enter", kNoMods, Keystroke{13, 0}},
      {"Backspace", "Backspace", kNoMods, Keystroke{8, 0}},
      {"ArrowUp", "ArrowUp", kNoMods, Keystroke{0, 72}},
      {"Delete", "Delete", kNoMods, Keystroke{0, 83}},
      {"Space", " ", kNoMods, Keystroke{' ', 0}},
      {"IntlRo", "ß", kNoMods, Keystroke{225, 0}},  // no US key: the text still types
      {"IntlRo", "ß", kCtrl, std::nullopt},
      // The keypad types what the event names, whatever the Num Lock flag says.
      {"Numpad2", "2", kNoMods, Keystroke{'2', 0}},
      {"NumpadDecimal", ".", kNoMods, Keystroke{'.', 0}},
      {"Numpad2", "ArrowDown", Modifiers{.num_lock = true}, Keystroke{0, 80}},
      {"Numpad7", "Home", Modifiers{.num_lock = true}, Keystroke{0, 71}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webKeyPress(c.code, c.key, c.mods, false).key, c.want) << c.code << " " << c.key;
  }
}

TEST(WebKeymap, HostKeysAreFlaggedNotQueued) {
  const KeyPress brk = webKeyPress("Pause", "Cancel", {.ctrl = true}, false);
  EXPECT_TRUE(brk.break_request);
  EXPECT_FALSE(brk.key);
  EXPECT_TRUE(webKeyPress("Pause", "Pause", {}, false).pause_press);
  EXPECT_TRUE(webKeyPress("PrintScreen", "", {.ctrl = true}, false).echo_press);
  EXPECT_TRUE(webKeyPress("PrintScreen", "", {}, false).snapshot);
  EXPECT_TRUE(webKeyPress("Enter", "Enter", {.alt = true}, false).toggle_fullscreen);
  EXPECT_FALSE(webKeyPress("PrintScreen", "", {}, true).snapshot);  // a held key acts once
}

}  // namespace
}  // namespace graf::host
