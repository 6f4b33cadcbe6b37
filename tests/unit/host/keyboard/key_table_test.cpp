/*
 * Pins down how pcKeyPress turns a logical key, the modifiers held and the auto-repeat flag into a
 * PC keystroke, host actions and hints about text input. Tables list the irregular keys one by
 * one, while letters and function keys are computed from the first code of their run. A last test
 * sweeps every key with all sixteen modifier combinations and checks rules that must hold whatever
 * the tables say. The function is called with plain values, so the tests need no window and no
 * keyboard, and their order does not matter.
 */
#include "host/keyboard/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace graf::host {
namespace {

using K = LogicalKey;

// Designated initializers must follow the order in which Modifiers declares its members, so
// reordering that struct can stop these lines from compiling.
constexpr Modifiers kNoMods{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kNumLock{.num_lock = true};
constexpr Modifiers kCtrlShift{.shift = true, .ctrl = true};
constexpr Modifiers kAltShift{.shift = true, .alt = true};
constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr Modifiers kCtrlNumLock{.ctrl = true, .num_lock = true};

// A key with a character code: the code is set and the scan is 0. The cast keeps values in one
// byte, and the tests pass 1 to 127.
Keystroke ord(int code) {
  return {static_cast<std::uint8_t>(code), 0};
}
// An extended key: code 0 marks it, and the scan code says which key it is. Alt+1 is {0, 120},
// while the character 'x', also 120, is {120, 0}.
Keystroke ext(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// Names a combination in failure messages. The key appears as its enum number, so a failure in the
// sweep over all keys can be traced back to one LogicalKey.
std::string describe(LogicalKey key, Modifiers m) {
  std::string s = "key " + std::to_string(static_cast<int>(key));
  if (m.shift) s += " +Shift";
  if (m.ctrl) s += " +Ctrl";
  if (m.alt) s += " +Alt";
  if (m.num_lock) s += " NumLock";
  return s;
}

// The keys whose PC form is not a run of codes: editing keys, the cursor block with its
// modifiers, the keypad, the Ctrl codes besides letters, and the combinations that are no
// key at all.
TEST(KeyTable, KeysArriveInTheirPcForm) {
  // An empty `want` is an expectation too: the combination must queue nothing, not fall back to
  // the plain key. Ctrl+Tab, for one, must not arrive as Tab.
  const struct {
    const char* name;
    LogicalKey key;
    Modifiers mods;
    std::optional<Keystroke> want;
  } cases[] = {
      {"Enter", K::kEnter, kNoMods, ord(13)},
      {"Shift+Enter", K::kEnter, kShift, ord(13)},
      {"keypad Enter", K::kKeypadEnter, kNoMods, ord(13)},
      {"Ctrl+Enter", K::kEnter, kCtrl, ord(10)},
      {"Ctrl+keypad Enter", K::kKeypadEnter, kCtrl, ord(10)},
      {"Backspace", K::kBackspace, kNoMods, ord(8)},
      {"Ctrl+Backspace", K::kBackspace, kCtrl, ord(127)},
      {"Alt+Backspace", K::kBackspace, kAlt, std::nullopt},
      {"Tab", K::kTab, kNoMods, ord(9)},
      {"Shift+Tab", K::kTab, kShift, ext(15)},
      {"Ctrl+Tab", K::kTab, kCtrl, std::nullopt},
      {"Alt+Tab", K::kTab, kAlt, std::nullopt},
      {"Esc", K::kEscape, kNoMods, ord(27)},
      {"Ctrl+Esc", K::kEscape, kCtrl, ord(27)},
      {"Alt+Esc", K::kEscape, kAlt, std::nullopt},
      {"Ctrl+[", K::kLeftBracket, kCtrl, ord(27)},
      {"Ctrl+\\", K::kBackslash, kCtrl, ord(28)},
      {"Ctrl+]", K::kRightBracket, kCtrl, ord(29)},
      {"Ctrl+6", K::kDigit6, kCtrl, ord(30)},
      {"Ctrl+-", K::kMinus, kCtrl, ord(31)},
      {"Ctrl+2", K::kDigit2, kCtrl, ext(3)},
      {"Ctrl+Shift+2", K::kDigit2, kCtrlShift, ext(3)},
      {"Ctrl+1", K::kDigit1, kCtrl, std::nullopt},
      {"Ctrl+=", K::kEquals, kCtrl, std::nullopt},
      {"Ctrl+;", K::kSemicolon, kCtrl, std::nullopt},
      {"Ctrl+Space", K::kSpace, kCtrl, std::nullopt},
      {"Alt+1", K::kDigit1, kAlt, ext(120)},
      {"Alt+5", K::kDigit5, kAlt, ext(124)},
      {"Alt+9", K::kDigit9, kAlt, ext(128)},
      {"Alt+0", K::kDigit0, kAlt, ext(129)},
      {"Alt+-", K::kMinus, kAlt, ext(130)},
      {"Alt+=", K::kEquals, kAlt, ext(131)},
      {"Alt+Shift+1", K::kDigit1, kAltShift, ext(120)},
      {"Alt+[", K::kLeftBracket, kAlt, std::nullopt},
      {"Alt+;", K::kSemicolon, kAlt, std::nullopt},
      {"Alt+Space", K::kSpace, kAlt, std::nullopt},
      // The cursor block: Shift changes nothing, Ctrl gives its own codes or none, Alt none.
      {"Home", K::kHome, kNoMods, ext(71)},
      {"Up", K::kUp, kNoMods, ext(72)},
      {"PgUp", K::kPageUp, kNoMods, ext(73)},
      {"Left", K::kLeft, kNoMods, ext(75)},
      {"Right", K::kRight, kNoMods, ext(77)},
      {"End", K::kEnd, kNoMods, ext(79)},
      {"Down", K::kDown, kNoMods, ext(80)},
      {"PgDn", K::kPageDown, kNoMods, ext(81)},
      {"Ins", K::kInsert, kNoMods, ext(82)},
      {"Del", K::kDelete, kNoMods, ext(83)},
      {"Shift+Left", K::kLeft, kShift, ext(75)},
      {"Shift+Del", K::kDelete, kShift, ext(83)},
      {"Ctrl+Left", K::kLeft, kCtrl, ext(115)},
      {"Ctrl+Right", K::kRight, kCtrl, ext(116)},
      {"Ctrl+End", K::kEnd, kCtrl, ext(117)},
      {"Ctrl+PgDn", K::kPageDown, kCtrl, ext(118)},
      {"Ctrl+Home", K::kHome, kCtrl, ext(119)},
      {"Ctrl+PgUp", K::kPageUp, kCtrl, ext(132)},
      {"Ctrl+Shift+Left", K::kLeft, kCtrlShift, ext(115)},
      {"Ctrl+Up", K::kUp, kCtrl, std::nullopt},
      {"Ctrl+Down", K::kDown, kCtrl, std::nullopt},
      {"Ctrl+Ins", K::kInsert, kCtrl, std::nullopt},
      {"Ctrl+Del", K::kDelete, kCtrl, std::nullopt},
      {"Alt+Home", K::kHome, kAlt, std::nullopt},
      {"Alt+Left", K::kLeft, kAlt, std::nullopt},
      {"Ctrl+Alt+Del", K::kDelete, kCtrlAlt, std::nullopt},
      // The keypad is the cursor block while Num Lock is off, and types digits while on.
      {"keypad 7", K::kKeypad7, kNoMods, ext(71)},
      {"keypad 8", K::kKeypad8, kNoMods, ext(72)},
      {"keypad 9", K::kKeypad9, kNoMods, ext(73)},
      {"keypad 4", K::kKeypad4, kNoMods, ext(75)},
      {"keypad 6", K::kKeypad6, kNoMods, ext(77)},
      {"keypad 1", K::kKeypad1, kNoMods, ext(79)},
      {"keypad 2", K::kKeypad2, kNoMods, ext(80)},
      {"keypad 3", K::kKeypad3, kNoMods, ext(81)},
      {"keypad 0", K::kKeypad0, kNoMods, ext(82)},
      {"keypad .", K::kKeypadPeriod, kNoMods, ext(83)},
      {"keypad 5", K::kKeypad5, kNoMods, std::nullopt},
      {"Ctrl+keypad 4", K::kKeypad4, kCtrl, ext(115)},
      {"Ctrl+keypad 9", K::kKeypad9, kCtrl, ext(132)},
      {"Alt+keypad 7", K::kKeypad7, kAlt, std::nullopt},
      {"keypad 7, Num Lock", K::kKeypad7, kNumLock, ord('7')},
      {"keypad 0, Num Lock", K::kKeypad0, kNumLock, ord('0')},
      {"keypad ., Num Lock", K::kKeypadPeriod, kNumLock, ord('.')},
      {"Ctrl+keypad 7, Num Lock", K::kKeypad7, kCtrlNumLock, std::nullopt},
      {"keypad +", K::kKeypadPlus, kNoMods, ord('+')},
      {"keypad -", K::kKeypadMinus, kNoMods, ord('-')},
      {"keypad *", K::kKeypadMultiply, kNoMods, ord('*')},
      {"keypad /", K::kKeypadDivide, kNoMods, ord('/')},
      {"Ctrl+keypad +", K::kKeypadPlus, kCtrl, std::nullopt},
      // Ctrl+PrtSc is both the echo flag and a key.
      {"Ctrl+PrtSc", K::kPrintScreen, kCtrl, ext(114)},
      {"PrtSc", K::kPrintScreen, kNoMods, std::nullopt},
      {"Pause", K::kPause, kNoMods, std::nullopt},
      {"Ctrl+Break", K::kPause, kCtrl, std::nullopt},
      {"Ctrl+NumLock", K::kNumLock, kCtrl, std::nullopt},
      {"Scroll Lock", K::kScrollLock, kNoMods, std::nullopt},
      {"Ctrl+Scroll Lock", K::kScrollLock, kCtrl, std::nullopt},
      {"Alt+Enter", K::kEnter, kAlt, std::nullopt},
      {"no key", K::kNone, kNoMods, std::nullopt},
      {"Ctrl with no key", K::kNone, kCtrl, std::nullopt},
  };
  // Each case runs as a first press and as an auto-repeat, since a held key must go on giving the
  // same keystroke. What a repeat does to the flags is checked in the tests further down.
  for (const auto& c : cases) {
    EXPECT_EQ(pcKeyPress(c.key, c.mods, false).key, c.want) << c.name;
    EXPECT_EQ(pcKeyPress(c.key, c.mods, true).key, c.want) << c.name << " repeated";
  }
}

// Alt with a letter reports the scan code of the key's place, which runs along the three
// letter rows of the keyboard.
TEST(KeyTable, AltWithALetterGivesTheScanCodeOfItsPlace) {
  // Scan codes follow the place on a US keyboard, not the alphabet, so each row needs only its
  // first code: Q is 16, W 17 and P 25; A is 30 and L 38; Z is 44 and M 50.
  const struct {
    const char* letters;
    int first_scan;
  } rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  int letters_seen = 0;
  for (const auto& row : rows) {
    for (int i = 0; row.letters[i] != '\0'; ++i) {
      // letterKey takes the place in the alphabet from 0, while `i` is the place in the row. For W
      // these are 22 and 1, giving the scan code 16 + 1 = 17.
      const LogicalKey key = letterKey(row.letters[i] - 'A');
      // Shift or Ctrl held along with Alt must not change the code: Alt decides.
      for (const Modifiers mods : {kAlt, kAltShift, kCtrlAlt}) {
        EXPECT_EQ(pcKeyPress(key, mods, false).key, ext(row.first_scan + i))
            << row.letters[i] << " " << describe(key, mods);
      }
      ++letters_seen;
    }
  }
  // Guards the row strings themselves: 10 + 9 + 7 letters, so one dropped from a row cannot go
  // unnoticed.
  EXPECT_EQ(letters_seen, 26);
}

TEST(KeyTable, CtrlWithALetterGivesItsControlCode) {
  // The code is the letter's place counted from 1: Ctrl+A is 1, Ctrl+C 3 and Ctrl+Z 26. Some equal
  // the codes of other keys, as Ctrl+H is 8 like Backspace and Ctrl+M 13 like Enter, so a program
  // cannot tell those apart by the keystroke.
  for (int i = 0; i < 26; ++i) {
    for (const Modifiers mods : {kCtrl, kCtrlShift}) {
      EXPECT_EQ(pcKeyPress(letterKey(i), mods, false).key, ord(i + 1))
          << static_cast<char>('A' + i) << " " << describe(letterKey(i), mods);
    }
  }
}

TEST(KeyTable, FunctionKeysWithEachModifier) {
  // F11 and F12 need a column of their own because their codes do not continue the run of ten:
  // plain F10 is 68, but plain F11 is 133.
  const struct {
    const char* name;
    Modifiers mods;
    int f1_scan;   // F1..F10 run from here
    int f11_scan;  // F11, F12
  } cases[] = {
      {"plain", kNoMods, 59, 133},
      {"Shift", kShift, 84, 135},
      {"Ctrl", kCtrl, 94, 137},
      {"Alt", kAlt, 104, 139},
      // With more than one, Alt wins over Ctrl and Ctrl over Shift.
      {"Ctrl+Shift", kCtrlShift, 94, 137},
      {"Ctrl+Alt", kCtrlAlt, 104, 139},
      {"Num Lock", kNumLock, 59, 133},
  };
  for (const auto& c : cases) {
    for (int n = 1; n <= 12; ++n) {
      // Both runs count from their first key. Alt+F10 is 104 + 10 - 1 = 113, and Shift+F12 is 135
      // + 12 - 11 = 136.
      const int want = n <= 10 ? c.f1_scan + n - 1 : c.f11_scan + n - 11;
      EXPECT_EQ(pcKeyPress(functionKey(n), c.mods, false).key, ext(want)) << c.name << "+F" << n;
    }
  }
}

// Without Ctrl and Alt a printable key types its character; a back end with text input
// takes the layout's character instead, so these are marked as typed.
TEST(KeyTable, PrintableKeysTypeTheirUsCharacter) {
  // The characters are those of the US layout. Space and keypad + give the same character with
  // Shift, which the table states by repeating it.
  const struct {
    LogicalKey key;
    char plain, shifted;
  } cases[] = {
      {K::kDigit1, '1', '!'},     {K::kDigit2, '2', '@'},      {K::kDigit3, '3', '#'},
      {K::kDigit4, '4', '$'},     {K::kDigit5, '5', '%'},      {K::kDigit6, '6', '^'},
      {K::kDigit7, '7', '&'},     {K::kDigit8, '8', '*'},      {K::kDigit9, '9', '('},
      {K::kDigit0, '0', ')'},     {K::kGrave, '`', '~'},       {K::kMinus, '-', '_'},
      {K::kEquals, '=', '+'},     {K::kLeftBracket, '[', '{'}, {K::kRightBracket, ']', '}'},
      {K::kBackslash, '\\', '|'}, {K::kSemicolon, ';', ':'},   {K::kApostrophe, '\'', '"'},
      {K::kComma, ',', '<'},      {K::kPeriod, '.', '>'},      {K::kSlash, '/', '?'},
      {K::kSpace, ' ', ' '},      {K::kA, 'a', 'A'},           {K::kM, 'm', 'M'},
      {K::kZ, 'z', 'Z'},          {K::kKeypadPlus, '+', '+'},
  };
  for (const auto& c : cases) {
    // The character and the mark are checked apart: a right character without `typed` would leave
    // a back end with text input no sign that the layout's own character should replace it.
    const KeyPress plain = pcKeyPress(c.key, kNoMods, false);
    EXPECT_EQ(plain.key, ord(c.plain)) << describe(c.key, kNoMods);
    EXPECT_TRUE(plain.typed) << describe(c.key, kNoMods);
    const KeyPress shifted = pcKeyPress(c.key, kShift, false);
    EXPECT_EQ(shifted.key, ord(c.shifted)) << describe(c.key, kShift);
    EXPECT_TRUE(shifted.typed) << describe(c.key, kShift);
  }
  // The table above only samples the letters; this covers the whole alphabet, where Shift alone
  // picks the capital.
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(pcKeyPress(letterKey(i), kNoMods, false).key, ord('a' + i));
    EXPECT_EQ(pcKeyPress(letterKey(i), kShift, false).key, ord('A' + i));
  }
  // Keys that arrive as key events, never as text.
  for (const LogicalKey key : {K::kEnter, K::kBackspace, K::kTab, K::kEscape, K::kF1, K::kUp}) {
    // Enter, Backspace, Tab and Esc have character codes as well, so `typed` cannot be derived
    // from the code being nonzero.
    EXPECT_FALSE(pcKeyPress(key, kNoMods, false).typed) << describe(key, kNoMods);
  }
  // The same key changes sides with Num Lock: off, it is the extended key 71; on, it is the
  // character '7' and counts as typed.
  EXPECT_FALSE(pcKeyPress(K::kKeypad7, kNoMods, false).typed) << "Num Lock off: Home";
  EXPECT_TRUE(pcKeyPress(K::kKeypad7, kNumLock, false).typed);
}

TEST(KeyTable, BreakPauseAndEchoSetFlagsOnce) {
  // `queued` tells whether the press also gives a keystroke. Ctrl+PrtSc does both, setting the
  // echo flag and queueing its key, while Ctrl+Break and Pause only set a flag. Ctrl+C is here as
  // the contrast: it is queued as an ordinary key and asks for no break.
  const struct {
    const char* name;
    LogicalKey key;
    Modifiers mods;
    bool break_request, pause_press, echo_press, queued;
  } cases[] = {
      {"Ctrl+Break", K::kPause, kCtrl, true, false, false, false},
      {"Ctrl+Shift+Break", K::kPause, kCtrlShift, true, false, false, false},
      {"Pause", K::kPause, kNoMods, false, true, false, false},
      {"Ctrl+NumLock", K::kNumLock, kCtrl, false, true, false, false},
      {"NumLock", K::kNumLock, kNoMods, false, false, false, false},
      {"Ctrl+PrtSc", K::kPrintScreen, kCtrl, false, false, true, true},
      {"Ctrl+C", K::kC, kCtrl, false, false, false, true},
  };
  for (const auto& c : cases) {
    const KeyPress p = pcKeyPress(c.key, c.mods, false);
    EXPECT_EQ(p.break_request, c.break_request) << c.name;
    EXPECT_EQ(p.pause_press, c.pause_press) << c.name;
    EXPECT_EQ(p.echo_press, c.echo_press) << c.name;
    EXPECT_EQ(p.key.has_value(), c.queued) << c.name;
    // The operating system repeats a held key many times a second. If each repeat counted as a
    // press, holding Ctrl+PrtSc would switch the echo back and forth.
    const KeyPress held = pcKeyPress(c.key, c.mods, true);
    EXPECT_FALSE(held.break_request || held.pause_press || held.echo_press)
        << c.name << ": auto-repeat must not toggle a flag again";
  }
}

TEST(KeyTable, HostActionsAreNotKeys) {
  // PrtSc alone takes a snapshot and leaves nothing for the program to read. With Ctrl it becomes
  // the echo key, so the snapshot must then stay off.
  const KeyPress shot = pcKeyPress(K::kPrintScreen, kNoMods, false);
  EXPECT_TRUE(shot.snapshot);
  EXPECT_FALSE(shot.key);
  EXPECT_FALSE(pcKeyPress(K::kPrintScreen, kNoMods, true).snapshot);
  EXPECT_FALSE(pcKeyPress(K::kPrintScreen, kCtrl, false).snapshot);

  // Both Enter keys switch to full screen, but only with Alt and only on the first press: a repeat
  // would flip the window back. Plain and Ctrl presses stay keys for the program.
  for (const LogicalKey enter : {K::kEnter, K::kKeypadEnter}) {
    const KeyPress full = pcKeyPress(enter, kAlt, false);
    EXPECT_TRUE(full.toggle_fullscreen);
    EXPECT_FALSE(full.key);
    EXPECT_FALSE(pcKeyPress(enter, kAlt, true).toggle_fullscreen);
    EXPECT_FALSE(pcKeyPress(enter, kNoMods, false).toggle_fullscreen);
    EXPECT_FALSE(pcKeyPress(enter, kCtrl, false).toggle_fullscreen);
  }
}

TEST(KeyTable, TextOfCtrlAndAltPressesIsSwallowed) {
  // A back end with text input may get a character for the same press. Had Alt+A queued its
  // extended key and then let the text through, one press would arrive twice.
  EXPECT_TRUE(pcKeyPress(K::kA, kAlt, false).swallow_text);
  EXPECT_TRUE(pcKeyPress(K::kDigit2, kCtrl, false).swallow_text);
  EXPECT_TRUE(pcKeyPress(K::kSemicolon, kAlt, false).swallow_text) << "no key, and no text";
  // A key the table does not know is judged by its modifiers alone: with Ctrl its text is dropped,
  // and without modifiers it must pass, or letters found only on other layouts could not be typed.
  EXPECT_TRUE(pcKeyPress(K::kNone, kCtrl, false).swallow_text);
  EXPECT_FALSE(pcKeyPress(K::kA, kNoMods, false).swallow_text);
  EXPECT_FALSE(pcKeyPress(K::kA, kShift, false).swallow_text);
  EXPECT_FALSE(pcKeyPress(K::kNone, kNoMods, false).swallow_text) << "a layout's own key types";
}

// Whatever a back end sends, only keystrokes the console accepts come out: an extended key
// outside its list would be dropped there, and a code 0 would read as an extended key.
TEST(KeyTable, EveryPressGivesAKeystrokeTheConsoleAccepts) {
  // Written out apart from the key table, so that a wrong code there cannot also change what is
  // accepted here. Singles are Ctrl+2 (3), Shift+Tab (15) and the cursor block, which leaves out
  // 74, 76 and 78.
  std::set<int> accepted = {3, 15, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
  const auto range = [&](int first, int last) {
    for (int s = first; s <= last; ++s) accepted.insert(s);
  };
  // The first three ranges are the letter rows under Alt, and 59 to 68 are plain F1 to F10.
  range(16, 25);
  range(30, 38);
  range(44, 50);
  range(59, 68);
  // Three runs of ten lie end to end here: F1 to F10 with Shift from 84, with Ctrl from 94 and
  // with Alt from 104.
  range(84, 113);
  // Ctrl+PrtSc is 114, followed by the cursor keys with Ctrl; the next range is the digit row with
  // Alt, from 1 to =.
  range(114, 119);
  range(120, 131);
  // Ctrl+PgUp is 132, apart from the other Ctrl cursor keys, and F11 and F12 take the four pairs
  // from 133 to 140.
  range(132, 140);

  // kLast is included, so a key added to the enum is swept as well, provided kLast still marks the
  // highest value.
  for (int k = 0; k <= static_cast<int>(K::kLast); ++k) {
    const auto key = static_cast<LogicalKey>(k);
    // The four bits of the counter stand for the four modifiers: 6, binary 0110, sets the second
    // and third members of Modifiers.
    for (int bits = 0; bits < 16; ++bits) {
      const Modifiers mods{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
      const KeyPress p = pcKeyPress(key, mods, false);
      if (p.key && p.key->extended()) {
        EXPECT_TRUE(accepted.contains(p.key->scan))
            << describe(key, mods) << " gives extended " << static_cast<int>(p.key->scan);
      }
      if (p.typed) {
        // An ASSERT, since the lines after it read through p.key, which must not happen when it is
        // empty.
        ASSERT_TRUE(p.key) << describe(key, mods);
        EXPECT_FALSE(mods.ctrl || mods.alt) << describe(key, mods);
        // Typed keys stay within printable ASCII, from space (32) to ~ (126), so DEL at 127 and
        // the control codes can never be marked as text.
        EXPECT_GE(p.key->code, 32) << describe(key, mods);
        EXPECT_LE(p.key->code, 126) << describe(key, mods);
      }
      const KeyPress held = pcKeyPress(key, mods, true);
      // A repeat differs from the first press only in its one-time actions; the keystroke, or its
      // absence, stays the same.
      EXPECT_EQ(held.key, p.key) << describe(key, mods) << ": a held key repeats";
      EXPECT_FALSE(held.break_request || held.pause_press || held.echo_press || held.snapshot ||
                   held.toggle_fullscreen)
          << describe(key, mods) << ": auto-repeat acts only once";
    }
  }
}

}  // namespace
}  // namespace graf::host
