#pragma once

// The process's end signals on Windows: Ctrl+C and Ctrl+Break in the console graf was
// started from, and the console closed (or the user logging off, the system shutting
// down) end the program the way a closed window does. The handler only records which and
// wakes the wait; the normal ending runs (files written back, snapshot and WAV written,
// display restored), then the exit status is 128 + the number of the matching signal:
// 130 for Ctrl+C, 149 for Ctrl+Break, 129 for a closed console, 143 for log-off and
// shutdown.

#include <optional>

#include "host/host.h"

namespace graf::host {

// The signal number a console event stands for, or 0 for one that is not an end.
int endSignalFor(unsigned long console_event);

class EndSignals {
 public:
  // Installs the console handler; one instance at a time in a process.
  EndSignals();
  // Removes it, and lets a console that is closing go on closing.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first end signal caught while an instance was installed, or 0.
  static int caught();
  // An event set once an end signal has been caught, for a wait that waits on handles;
  // nullptr when no instance is installed.
  static void* wakeEvent();
  // What the console handler does with an event, as Windows calls it (on a thread of
  // its own); true when it was an end.
  static bool deliver(unsigned long console_event);
};

// A key source that also reports a caught end signal in its flags, and whose waits end
// at once after one. The waits of `inner` must wake on the signal themselves (a blocking
// read is cancelled; a message loop waits on the wake event too).
class SignalKeys final : public KeySource {
 public:
  explicit SignalKeys(KeySource& inner) : inner_(inner) {}
  void pump() override { inner_.pump(); }
  std::optional<Keystroke> takeKey() override { return inner_.takeKey(); }
  bool keyWaiting() override { return inner_.keyWaiting(); }
  void discardKeys() override { inner_.discardKeys(); }
  KeyFlags takeFlags() override;
  void waitForInput(std::optional<Nanos> deadline) override;
  void waitForFlags(std::optional<Nanos> deadline) override;

 private:
  KeySource& inner_;
};

}  // namespace graf::host
