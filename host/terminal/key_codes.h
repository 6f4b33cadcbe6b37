#pragma once

// What the terminal's codes mean: control bytes, the numbers of CSI number ~, the letters
// after CSI and SS3, the key codes of the kitty protocol and of modifyOtherKeys, and the
// modifier parameter they share. The byte parsing is in key_decoder.cpp.

#include <optional>

#include "host/terminal/key_decoder.h"

namespace graf::host {

TerminalInput keyInput(LogicalKey key, Modifiers mods = {});
TerminalInput textInput(char32_t ch);
// A control byte (0..31, 127) as the key that sends it.
TerminalInput controlInput(unsigned char byte);
// A character typed, with Alt when it came after an Esc.
TerminalInput charInput(char32_t ch, bool alt);
// The modifiers of a parameter 1 + bits (Shift 1, Alt 2, Ctrl 4, Meta 32 counts as Alt,
// Num Lock 128).
Modifiers modifiersOf(int param);
// The key of CSI number ~ (and of rxvt's $, ^ and @ endings); kNone when unknown.
LogicalKey tildeKey(int number);
// The key named by the letter after CSI or SS3; kNone when unknown.
LogicalKey letterFinalKey(char final);
// A key code of the kitty protocol (and of modifyOtherKeys and CSI code ; mods u); nothing
// for a key the program has no use for.
std::optional<TerminalInput> codeKey(int code, Modifiers mods);

}  // namespace graf::host
