#pragma once

// Counts a run's key checks and keeps its key log as it grows: the part of --record that
// every back end shares. The decorators in recording_host.h feed it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "host/host.h"
#include "host/session/key_log.h"

namespace graf::host {

class KeyLogRecorder {
 public:
  KeyLogRecorder(Clock& clock, const KeyLogHeader& header);

  // A look at the type-ahead (or at standard input) that found nothing.
  void emptyLook() {
    ++empty_looks_;
    checks_ = 0;
    after_sound_wait_ = false;
  }
  void key(Keystroke key);
  // The program waited for a tick of the sound.
  void soundWait() { after_sound_wait_ = true; }
  // What a Break/Pause check found (the end is logged once). A check right after a wait for
  // the sound is not counted, since how many of them a wait makes follows the sound
  // device's pace; a flag found there is placed by its tick instead.
  void flags(const KeyFlags& flags);
  void inputEnd();
  // The program stopped the sound: the tick its end began at, which a replay holds to so
  // that the sound lasts as long.
  void soundStop();
  // The run is over: the last line, once.
  void end();

  const std::string& text() const { return text_; }
  // Hands the text written so far, and then each line as it comes, to `lines`; the text
  // is not kept then.
  void sendLinesTo(std::function<void(std::string_view)> lines);

 private:
  void add(KeyLogEvent event);

  Clock& clock_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::uint64_t empty_looks_ = 0;
  std::uint64_t checks_ = 0;
  bool after_sound_wait_ = false;
  bool ended_ = false;
  bool quit_seen_ = false;
  bool signal_seen_ = false;
  bool input_end_seen_ = false;
  std::string text_;
  std::function<void(std::string_view)> lines_;
};

}  // namespace graf::host
