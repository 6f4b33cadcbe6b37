/*
 * Feeds made-up Windows console key records to ConsoleKeyDecoder and checks what comes out.
 * Records pass through the decoder in order, and each one may yield several presses, or none. The
 * first test compares the queued keystrokes of whole record sequences, and the second the flags
 * that travel beside the keys. State that spans records, such as half a surrogate pair, lives in
 * the decoder, so records that belong together must go through the same one.
 */
#include "host/windows/console_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <vector>

#include "host/keyboard/typed_keys.h"

namespace graf::host {
namespace {

// Builds a key-down record only. Cases that need a release write the record out themselves and
// leave key_down unset.
ConsoleKeyEvent down(unsigned vk, unsigned scan, wchar_t ch, unsigned long state = 0,
                     unsigned repeat = 1) {
  return {.key_down = true,
          .repeat_count = repeat,
          .virtual_key = vk,
          .scan_code = scan,
          .unicode_char = ch,
          .control_key_state = state};
}

// One decoder sees the whole list, so 0xD83D followed by 0xDE00 can come out as a single refused
// key. A new decoder for each call keeps a leftover half from reaching the next case.
std::vector<Keystroke> keysOf(std::initializer_list<ConsoleKeyEvent> events) {
  ConsoleKeyDecoder decoder;
  std::vector<Keystroke> keys;
  for (const auto& event : events)
    for (const KeyPress& press : decoder.decode(event))
      if (press.key) keys.push_back(*press.key);
  return keys;
}

TEST(ConsoleKeys, RecordsGiveEachKeystrokeOnce) {
  const struct {
    const char* name;
    std::initializer_list<ConsoleKeyEvent> events;
    // One entry per keystroke, in order: a record with a repeat count of 3 must give three equal
    // entries.
    std::vector<Keystroke> keys;
  } cases[] = {
      {"a letter", {down('A', 0x1E, L'a')}, {{'a', 0}}},
      {"a shifted letter", {down('A', 0x1E, L'A', SHIFT_PRESSED)}, {{'A', 0}}},
      {"a letter let go", {{.virtual_key = 'A', .scan_code = 0x1E, .unicode_char = L'a'}}, {}},
      {"Enter", {down(VK_RETURN, 0x1C, L'\r')}, {{13, 0}}},
      {"Backspace", {down(VK_BACK, 0x0E, L'\b')}, {{8, 0}}},
      {"Escape", {down(VK_ESCAPE, 0x01, L'\x1b')}, {{27, 0}}},
      {"Home", {down(VK_HOME, 0x47, 0, ENHANCED_KEY)}, {{0, 0x47}}},
      {"keypad 7, Num Lock on", {down(VK_NUMPAD7, 0x47, L'7', NUMLOCK_ON)}, {{'7', 0}}},
      {"F1", {down(VK_F1, 0x3B, 0)}, {{0, 0x3B}}},
      {"Alt+A gives only its extended key", {down('A', 0x1E, L'a', LEFT_ALT_PRESSED)}, {{0, 0x1E}}},
      {"AltGr types the layout's character",
       {down('2', 0x03, L'\u00e9', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)},
       {{0x82, 0}}},
      {"a key held down",
       {down(VK_RIGHT, 0x4D, 0, ENHANCED_KEY, 3)},
       {{0, 0x4D}, {0, 0x4D}, {0, 0x4D}}},
      {"Alt and keypad digits",
       {down(VK_MENU, 0x38, 0, LEFT_ALT_PRESSED),
        {.virtual_key = VK_MENU, .scan_code = 0x38, .unicode_char = L'\u00e9'}},
       {{0x82, 0}}},
      {"a letter code page 437 lacks types its base letter", {down(0, 0, L'\u010d')}, {{'c', 0}}},
      {"a character outside code page 437 is the refused key",
       {down(0, 0, L'\u20ac')},
       {kRefusedKey}},
      {"a surrogate pair outside code page 437 is one refused key",
       {down(0, 0, static_cast<wchar_t>(0xD83D)), down(0, 0, static_cast<wchar_t>(0xDE00))},
       {kRefusedKey}},
      {"a lone low surrogate", {down(0, 0, static_cast<wchar_t>(0xDC00))}, {}},
      {"Shift alone", {down(VK_SHIFT, 0x2A, 0, SHIFT_PRESSED)}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(keysOf(c.events), c.keys) << c.name;
}

TEST(ConsoleKeys, TheKeysNoticedOutsideTheQueue) {
  ConsoleKeyDecoder decoder;
  // A record can decode to more than one press, so the flags are ORed together. Keys are dropped
  // here, as only the flags are checked.
  const auto flagsOf = [&](const ConsoleKeyEvent& event) {
    KeyPress all;
    for (const KeyPress& press : decoder.decode(event)) {
      all.break_request |= press.break_request;
      all.pause_press |= press.pause_press;
      all.echo_press |= press.echo_press;
      all.snapshot |= press.snapshot;
    }
    return all;
  };
  EXPECT_TRUE(flagsOf(down(VK_CANCEL, 0x46, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY)).break_request);
  EXPECT_TRUE(flagsOf(down(VK_PAUSE, 0x45, 0)).pause_press);
  // Ctrl decides what Print Screen does: with it the press is an echo toggle, without it a
  // snapshot.
  EXPECT_TRUE(flagsOf(down(VK_SNAPSHOT, 0x37, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY)).echo_press);
  EXPECT_TRUE(flagsOf(down(VK_SNAPSHOT, 0x37, 0, ENHANCED_KEY)).snapshot);
  // Ctrl+C is a key here, as in a terminal's raw mode: the console's input is not
  // processed.
  std::vector<Keystroke> keys;
  for (const KeyPress& press : decoder.decode(down('C', 0x2E, L'\x03', LEFT_CTRL_PRESSED)))
    if (press.key) keys.push_back(*press.key);
  EXPECT_EQ(keys, (std::vector<Keystroke>{{3, 0}}));
}

}  // namespace
}  // namespace graf::host
