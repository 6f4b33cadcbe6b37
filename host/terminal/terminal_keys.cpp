#include "host/terminal/terminal_keys.h"

#include "host/keyboard/key_table.h"
#include "host/keyboard/typed_keys.h"

namespace graf::host {

TerminalKeyPress terminalKeyPress(const TerminalInput& in) {
  TerminalKeyPress press;
  if (in.kind == TerminalInput::Kind::kText) {
    press.key = typedKey(in.text);
    return press;
  }
  if (in.kind != TerminalInput::Kind::kKey) return press;
  const Modifiers& m = in.mods;
  const bool plain = !m.ctrl && !m.alt && !m.shift;
  const bool plain_ctrl = m.ctrl && !m.alt && !m.shift;
  // A stand-in acts once per press, like the keys it stands for.
  if (plain && in.key == LogicalKey::kF12) {
    // A repeat still returns here with nothing set; falling through would hand the held key to the
    // table.
    press.break_request = !in.repeat;
    return press;
  }
  if (plain_ctrl && in.key == LogicalKey::kS) {
    press.pause_press = !in.repeat;
    return press;
  }
  if (plain_ctrl && in.key == LogicalKey::kP) {
    press.echo_press = !in.repeat;
    return press;
  }
  if (plain_ctrl && in.key == LogicalKey::kZ) {
    press.suspend = !in.repeat;
    return press;
  }
  // Modifiers must match exactly above: Ctrl+Shift+S is no pause and is looked up here.
  const KeyPress pc = pcKeyPress(in.key, m, in.repeat);
  press.key = pc.key;
  press.break_request = pc.break_request;
  press.pause_press = pc.pause_press;
  press.echo_press = pc.echo_press;
  press.snapshot = pc.snapshot;
  return press;
}

}  // namespace graf::host
