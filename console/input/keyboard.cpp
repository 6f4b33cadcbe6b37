#include "console/input/keyboard.h"

#include "console/errors/errors.h"

namespace graf::console {

Keyboard::Keyboard(host::KeySource& keys, host::Streams& streams, std::function<void()> check)
    : keys_(keys),
      streams_(streams),
      check_(std::move(check)),
      redirected_(!streams.inputIsConsole()) {}

bool Keyboard::accepted(host::Keystroke key) {
  if (!key.extended()) return key.code != 253;
  const int s = key.scan;
  return s == 3 || s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) ||
         (s >= 44 && s <= 50) || (s >= 59 && s <= 68) || s == 71 || s == 72 || s == 73 || s == 75 ||
         s == 77 || (s >= 79 && s <= 140);
}

int Keyboard::peekByte() {
  while (lookahead_ == kNoLookahead) {
    const int byte = streams_.readInputByte();
    if (byte != host::kInputNotYet) {
      lookahead_ = byte;
      break;
    }
    // A silent pipe must not make the host deaf: Ctrl+Break and the close button act
    // while the byte is awaited. Keys of the host's own keyboard stay queued.
    check_();
    keys_.waitForFlags(std::nullopt);
  }
  return lookahead_;
}

std::optional<host::Keystroke> Keyboard::poll() {
  if (redirected_) {
    const int byte = peekByte();
    if (byte < 0) throw ProgramEnd{};
    lookahead_ = kNoLookahead;
    return host::Keystroke{static_cast<std::uint8_t>(byte), 0};
  }
  keys_.pump();
  const auto key = keys_.takeKey();
  if (!key || !accepted(*key)) return std::nullopt;
  return key;
}

bool Keyboard::waiting() {
  if (redirected_) return peekByte() >= 0;
  keys_.pump();
  return keys_.keyWaiting();
}

host::Keystroke Keyboard::wait(const std::function<void()>& check) {
  if (redirected_) {
    check();
    const int byte = peekByte();
    // A signal also ends a blocked read: that is the program's end, not the input's.
    if (byte < 0) check();
    if (byte < 0) raiseError(kInputPastEnd);
    lookahead_ = kNoLookahead;
    return host::Keystroke{static_cast<std::uint8_t>(byte), 0};
  }
  for (;;) {
    check();
    keys_.pump();
    while (const auto key = keys_.takeKey()) {
      if (accepted(*key)) return *key;
    }
    keys_.waitForInput(std::nullopt);
  }
}

}  // namespace graf::console
