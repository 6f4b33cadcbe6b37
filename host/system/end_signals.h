#pragma once

// The process's end signals for one run. They end the program the way a closed window
// does: the handler only records the signal and wakes the wait, and the normal ending runs
// (files written back, snapshot and WAV written, display restored), then the exit status
// is 128 + the signal number.
//
// POSIX: SIGINT, SIGTERM and SIGHUP; one that the process was started with ignored
// (nohup, a background job of a shell) stays ignored. SIGPIPE and SIGXFSZ are ignored, so
// a closed pipe or a file-size limit is an error return, never a kill.
// Windows: Ctrl+C (130) and Ctrl+Break (149) in the console graf was started from, the
// console closed (129), the user logging off or the system shutting down (143).

#include <functional>
#include <optional>
#include <thread>

#include "host/host.h"
#include "system_handle.h"

namespace graf::host {

class EndSignals {
 public:
  // Installs the handlers; one instance at a time in a process.
  EndSignals();
  // Puts the previous handling back (and lets a console that is closing go on closing).
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first end signal caught while an instance was installed, or 0.
  static int caught();
  // What wakes a wait on the system's handles once an end signal has been caught; a
  // back end's wait is written for one system, so each keeps its own name. POSIX: a
  // descriptor that becomes readable, -1 when no instance is installed.
  static int wakeFd();
  // Windows: an event that is set, nullptr when no instance is installed.
  static void* wakeEvent();
};

// Runs `on_signal` once, on a thread of its own, when an end signal is caught: for a back
// end whose wait cannot wait on the wake handle (it can post an event to itself instead).
class EndSignalWatch {
 public:
  explicit EndSignalWatch(std::function<void()> on_signal);
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;

 private:
  // POSIX: a pipe's two ends; Windows: an event in the first.
  SystemHandle stop_[2] = {kNoSystemHandle, kNoSystemHandle};
  std::thread thread_;
};

// A key source that also reports a caught end signal in its flags, and whose waits end
// at once after one. The waits of `inner` must wake on the signal themselves (a blocking
// read returns on it or is cancelled; an event loop gets an EndSignalWatch or waits on the
// wake handle too).
class SignalKeys final : public KeySource {
 public:
  explicit SignalKeys(KeySource& inner) : inner_(inner) {}
  void pump() override { inner_.pump(); }
  std::optional<Keystroke> takeKey() override { return inner_.takeKey(); }
  bool keyWaiting() override { return inner_.keyWaiting(); }
  void discardKeys() override { inner_.discardKeys(); }
  KeyFlags takeFlags() override;
  bool cutShortPending() override { return inner_.cutShortPending() || EndSignals::caught() != 0; }
  void waitForInput(std::optional<Nanos> deadline) override;
  void waitForFlags(std::optional<Nanos> deadline) override;

 private:
  KeySource& inner_;
};

}  // namespace graf::host
