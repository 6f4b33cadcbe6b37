/*
 * Checks how Windows key data turns into logical keys, modifiers and presses. A key is described
 * by virtual key, scan code and a flag that tells twin keys apart. mapKeyDown handles key messages
 * and mapTypedCharacter the characters that arrive separately, and between them each keystroke
 * must be produced by just one of the two.
 */
#include "host/windows/win32_keymap.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "host/keyboard/typed_keys.h"

namespace graf::host {
namespace {

using K = LogicalKey;

TEST(Win32Keymap, KeysAreNamedByVirtualKeyLetterOrPlace) {
  // The third value separates keys that share the other two: VK_LEFT with 0x4B is the arrow key
  // when it is true and keypad 4 when it is false. The same goes for the two Enter keys and for
  // Delete.
  const struct {
    Win32Key key;
    K logical;
  } cases[] = {
      {{'A', 0x1E, false}, K::kA},
      {{'Z', 0x15, false}, K::kZ},  // a German layout: the key marked Z
      {{'1', 0x02, false}, K::kDigit1},
      {{'0', 0x0B, false}, K::kDigit0},
      {{0xDB, 0x0C, false}, K::kMinus},  // the layout's own character at the place of -
      {{VK_OEM_PERIOD, 0x34, false}, K::kPeriod},
      {{VK_SPACE, 0x39, false}, K::kSpace},
      {{VK_RETURN, 0x1C, false}, K::kEnter},
      {{VK_RETURN, 0x1C, true}, K::kKeypadEnter},
      {{VK_LEFT, 0x4B, true}, K::kLeft},
      {{VK_LEFT, 0x4B, false}, K::kKeypad4},  // the keypad with Num Lock off
      {{VK_DELETE, 0x53, true}, K::kDelete},
      {{VK_DELETE, 0x53, false}, K::kKeypadPeriod},
      {{VK_NUMPAD7, 0x47, false}, K::kKeypad7},
      {{VK_F1, 0x3B, false}, K::kF1},
      {{VK_F12, 0x58, false}, K::kF12},
      {{VK_CANCEL, 0x46, true}, K::kPause},
      {{VK_PAUSE, 0x45, false}, K::kPause},
      {{VK_SNAPSHOT, 0x37, true}, K::kPrintScreen},
      {{VK_NUMLOCK, 0x45, true}, K::kNumLock},
      {{VK_LWIN, 0x5B, true}, K::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(logicalKeyOf(c.key), c.logical) << "virtual key " << c.key.virtual_key;
}

// Windows reports AltGr as left Ctrl plus right Alt, so exactly that pair must cancel out, or
// AltGr characters would be taken for Ctrl or Alt combinations. Right Ctrl with right Alt still
// counts as Ctrl.
TEST(Win32Keymap, AltGrIsNeitherCtrlNorAlt) {
  EXPECT_TRUE(modifiersOf({.left_ctrl = true}).ctrl);
  EXPECT_TRUE(modifiersOf({.right_ctrl = true, .right_alt = true}).ctrl);
  const Modifiers alt_gr = modifiersOf({.left_ctrl = true, .right_alt = true});
  EXPECT_FALSE(alt_gr.ctrl);
  EXPECT_FALSE(alt_gr.alt);
  EXPECT_TRUE(modifiersOf({.left_alt = true}).alt);
}

TEST(Win32Keymap, TheKeysTheProgramNoticesOutsideTheQueue) {
  // Break is recognised by VK_CANCEL, not by Pause with Ctrl held, which the checks below expect
  // to remain a pause.
  const KeyPress breaking = mapKeyDown({VK_CANCEL, 0x46, true}, {.left_ctrl = true}, false);
  EXPECT_TRUE(breaking.break_request);
  const KeyPress pause = mapKeyDown({VK_PAUSE, 0x45, false}, {}, false);
  EXPECT_TRUE(pause.pause_press);
  EXPECT_FALSE(pause.break_request);
  // Windows reports Ctrl+NumLock as Pause with Ctrl held: a pause, not a break.
  const KeyPress ctrl_num_lock = mapKeyDown({VK_PAUSE, 0x45, false}, {.left_ctrl = true}, false);
  EXPECT_TRUE(ctrl_num_lock.pause_press);
  EXPECT_FALSE(ctrl_num_lock.break_request);
  EXPECT_TRUE(mapKeyDown({VK_SNAPSHOT, 0x37, true}, {.left_ctrl = true}, false).echo_press);
  EXPECT_TRUE(mapKeyDown({VK_SNAPSHOT, 0x37, true}, {}, false).snapshot);
  EXPECT_TRUE(mapKeyDown({VK_RETURN, 0x1C, false}, {.left_alt = true}, false).toggle_fullscreen);
}

// Letters give no key on key-down, since queueing them there too would type them twice. Enter is
// the other way round: its key-down gives code 13, and the carriage return character gives
// nothing.
TEST(Win32Keymap, TypedKeysComeAsCharactersAndOthersAsKeystrokes) {
  EXPECT_FALSE(mapKeyDown({'A', 0x1E, false}, {}, false).key) << "the character comes as WM_CHAR";
  const KeyPress enter = mapKeyDown({VK_RETURN, 0x1C, false}, {}, false);
  // Reading an empty optional is undefined, so the test has to stop here if no key came.
  ASSERT_TRUE(enter.key);
  EXPECT_EQ(enter.key->code, 13);
  const KeyPress home = mapKeyDown({VK_HOME, 0x47, true}, {}, false);
  ASSERT_TRUE(home.key);
  EXPECT_EQ(*home.key, (Keystroke{0, 0x47}));
  // With Alt held, the letter comes from the key-down after all, as code 0 plus its scan code
  // 0x1E.
  const KeyPress alt_a = mapKeyDown({'A', 0x1E, false}, {.left_alt = true}, false);
  ASSERT_TRUE(alt_a.key);
  EXPECT_EQ(*alt_a.key, (Keystroke{0, 0x1E}));
  EXPECT_EQ(mapTypedCharacter(U'\u00e9'), (Keystroke{0x82, 0}));
  EXPECT_EQ(mapTypedCharacter(U'a'), (Keystroke{'a', 0}));
  EXPECT_EQ(mapTypedCharacter(U'\u0161'), (Keystroke{'s', 0})) << "s-caron types its base letter";
  EXPECT_EQ(mapTypedCharacter(U'\u20ac'), kRefusedKey) << "code page 437 has no euro sign";
  EXPECT_EQ(mapTypedCharacter(U'\r'), std::nullopt) << "Enter comes as its key";
}

}  // namespace
}  // namespace graf::host
