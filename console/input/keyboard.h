#pragma once

// The type-ahead side of the console: keystrokes from the host, or the bytes of standard
// input when that is not the console.

#include <functional>
#include <optional>

#include "host/host.h"

namespace graf::console {

class Keyboard {
 public:
  // `check` acts on the key flags (break, pause, a closed window); it runs while a
  // redirected standard input keeps the program waiting for its next byte.
  Keyboard(host::KeySource& keys, host::Streams& streams, std::function<void()> check);

  bool redirected() const { return redirected_; }

  // One keystroke if one is waiting. A dropped keystroke is taken and gives nothing.
  // Redirected: the next byte; at the end of the input the program ends quietly.
  std::optional<host::Keystroke> poll();

  // Whether a keystroke is waiting, without taking it (redirected: a byte is left).
  bool waiting();

  // Blocks until a keystroke that is not dropped arrives, calling `check` before every
  // wait so that break and pause keep working. Redirected: the end of the input raises
  // error 62.
  host::Keystroke wait(const std::function<void()>& check);

  // Blocks until a key or a flag arrives or the deadline passes.
  void waitForInput(std::optional<host::Nanos> deadline) { keys_.waitForInput(deadline); }

  // Throws away every keystroke waiting in the host's queue.
  void discard() { keys_.discardKeys(); }

  // Whether a keystroke exists for this console: the extended keys of the PC list and
  // every ordinary code but 253.
  static bool accepted(host::Keystroke key);

 private:
  static constexpr int kNoLookahead = -3;
  // The next byte of the redirected input without taking it, or host::kInputEnd; waits
  // for one that has not arrived yet.
  int peekByte();

  host::KeySource& keys_;
  host::Streams& streams_;
  std::function<void()> check_;
  bool redirected_;
  int lookahead_ = kNoLookahead;
};

}  // namespace graf::console
