#pragma once

// The process's signals for one run. SIGINT, SIGTERM and SIGHUP end the program the way a
// closed window does: the handler only records the signal and wakes the wait, and the
// normal ending runs (files written back, snapshot and WAV written, display restored),
// then the exit status is 128 + the signal number. One that the process was started with
// ignored (nohup, a background job of a shell) stays ignored. SIGPIPE and SIGXFSZ are
// ignored, so a closed pipe or a file-size limit is an error return, never a kill.

#include <functional>
#include <optional>
#include <thread>

#include "host/host.h"

namespace graf::host {

class EndSignals {
 public:
  // Installs the dispositions; one instance at a time in a process.
  EndSignals();
  // Puts the previous dispositions back.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first end signal caught while an instance was installed, or 0.
  static int caught();
  // Readable once an end signal has been caught, for a wait that polls descriptors; -1
  // when no instance is installed.
  static int wakeFd();
};

// Runs `on_signal` once, on a thread of its own, when an end signal is caught: for a back
// end whose wait cannot poll the wake descriptor (it can post an event to itself instead).
class EndSignalWatch {
 public:
  explicit EndSignalWatch(std::function<void()> on_signal);
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;

 private:
  int stop_pipe_[2] = {-1, -1};
  std::thread thread_;
};

// A key source that also reports a caught end signal in its flags, and whose waits end
// at once after one. The waits of `inner` must wake on the signal themselves (a blocking
// read returns on it; an event loop gets an EndSignalWatch).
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
