#pragma once

// --record: the keys, standard input and the sound's waits of any back end, passed through
// unchanged while the key log notes what each key check found.

#include <optional>

#include "host/host.h"
#include "host/session/key_log_recorder.h"

namespace graf::host {

class RecordingKeys final : public KeySource {
 public:
  RecordingKeys(KeySource& inner, KeyLogRecorder& log) : inner_(inner), log_(log) {}
  void pump() override { inner_.pump(); }
  std::optional<Keystroke> takeKey() override;
  bool keyWaiting() override;
  void discardKeys() override;
  KeyFlags takeFlags() override;
  bool cutShortPending() override { return inner_.cutShortPending(); }
  void waitForInput(std::optional<Nanos> deadline) override { inner_.waitForInput(deadline); }
  void waitForFlags(std::optional<Nanos> deadline) override { inner_.waitForFlags(deadline); }

 private:
  KeySource& inner_;
  KeyLogRecorder& log_;
  bool shown_ = false;  // a key was found waiting and not taken yet
};

class RecordingStreams final : public Streams {
 public:
  RecordingStreams(Streams& inner, KeyLogRecorder& log) : inner_(inner), log_(log) {}
  bool inputIsConsole() override { return inner_.inputIsConsole(); }
  bool outputIsConsole() override { return inner_.outputIsConsole(); }
  int readInputByte() override;
  void writeOutput(std::string_view bytes) override { inner_.writeOutput(bytes); }
  void writeError(std::string_view bytes) override { inner_.writeError(bytes); }

 private:
  Streams& inner_;
  KeyLogRecorder& log_;
};

}  // namespace graf::host
