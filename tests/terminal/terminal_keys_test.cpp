/*
 * Runs raw terminal bytes through the decoder and terminalKeyPress, and compares the press that
 * comes out with one expected effect. A press may carry a keystroke, a request such as break or
 * pause, both or neither, so every case checks all the flags and not just its own.
 */
#include "host/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace graf::host {
namespace {

// What the terminal's bytes become for the program, through the decoder, the stand-ins
// and the shared keyboard table.
TEST(TerminalKeys, BytesBecomeKeystrokesFlagsAndStandIns) {
  // kEcho may come with a key as well; kNothing is an input that must have no effect.
  enum Effect { kKey, kBreak, kPause, kEcho, kSuspend, kSnapshot, kNothing };
  const struct {
    std::string name;
    std::string bytes;
    Effect effect;
    // The code is 0 when the scan number alone names the key, as for Left, {0, 75}.
    Keystroke key;
  } cases[] = {
      {"a letter", "a", kKey, {'a', 0}},
      {"Enter", "\r", kKey, {13, 0}},
      {"Backspace as DEL", "\x7f", kKey, {8, 0}},
      {"Esc", "\x1b", kKey, {27, 0}},
      {"Ctrl+C, the line editor's break", "\x03", kKey, {3, 0}},
      {"Ctrl+U", "\x15", kKey, {21, 0}},
      {"UTF-8 e-acute is code 130", "\xc3\xa9", kKey, {130, 0}},
      {"c-caron, which the code page lacks, types its base letter", "\xc4\x8d", kKey, {'c', 0}},
      {"a character the code page lacks is the refused key", "\xe2\x82\xac", kKey, {0, 3}},
      {"Left", "\x1b[D", kKey, {0, 75}},
      {"Ctrl+Left", "\x1b[1;5D", kKey, {0, 115}},
      {"Ctrl+End", "\x1b[1;5F", kKey, {0, 117}},
      {"Delete", "\x1b[3~", kKey, {0, 83}},
      {"F1", "\x1bOP", kKey, {0, 59}},
      {"keypad 7 in application mode types 7", "\x1bOw", kKey, {'7', 0}},
      {"keypad point in application mode", "\x1bOn", kKey, {'.', 0}},
      {"Shift+Tab", "\x1b[Z", kKey, {0, 15}},
      {"Alt+x", "\x1bx", kKey, {0, 45}},
      {"F12 stands in for Ctrl+Break", "\x1b[24~", kBreak, {}},
      {"Ctrl+S stands in for Pause", "\x13", kPause, {}},
      {"Ctrl+P stands in for Ctrl+PrtSc", "\x10", kEcho, {}},
      {"Ctrl+Z suspends", "\x1a", kSuspend, {}},
      {"Shift+F12 is a key of its own", "\x1b[24;2~", kKey, {0, 136}},
      {"kitty Pause", "\x1b[57362u", kPause, {}},
      {"kitty Ctrl+Pause is Ctrl+Break", "\x1b[57362;5u", kBreak, {}},
      {"kitty Ctrl+Print Screen", "\x1b[57361;5u", kEcho, {0, 114}},
      {"kitty Print Screen", "\x1b[57361u", kSnapshot, {}},
      {"kitty Ctrl+S held down acts once", "\x1b[115;5:2u", kNothing, {}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    auto inputs = decoder.feed(c.bytes);
    // A lone Esc could be the start of a longer sequence such as Left's, so it may take the
    // timeout to bring it out.
    for (auto& in : decoder.timeout()) inputs.push_back(in);
    // Holds for the held Ctrl+S as well: its repeat arrives as an input, and terminalKeyPress is
    // where it must come to nothing.
    ASSERT_EQ(inputs.size(), 1u) << c.name;
    const TerminalKeyPress press = terminalKeyPress(inputs[0]);
    EXPECT_EQ(press.break_request, c.effect == kBreak) << c.name;
    EXPECT_EQ(press.pause_press, c.effect == kPause) << c.name;
    EXPECT_EQ(press.echo_press, c.effect == kEcho) << c.name;
    EXPECT_EQ(press.suspend, c.effect == kSuspend) << c.name;
    EXPECT_EQ(press.snapshot, c.effect == kSnapshot) << c.name;
    // Ctrl+P asks for echo alone, while kitty's Ctrl+Print Screen also gives scan 114; the nonzero
    // scan tells the two apart.
    const bool key_expected = c.effect == kKey || (c.effect == kEcho && c.key.scan != 0);
    ASSERT_EQ(press.key.has_value(), key_expected) << c.name;
    if (key_expected) {
      EXPECT_EQ(press.key->code, c.key.code) << c.name;
      EXPECT_EQ(press.key->scan, c.key.scan) << c.name;
    }
  }
}

}  // namespace
}  // namespace graf::host
