#pragma once

// --replay: the key source, standard input and the sound's waits that a key log decides.
// The back end's own keys are only pumped (so a watched replay's window stays alive) and
// thrown away; its end (a closed window, an end signal) still ends the run.

#include <functional>
#include <optional>

#include "host/host.h"
#include "host/session/key_log_replay.h"

namespace graf::host {

class ReplayKeys final : public KeySource {
 public:
  // `save_picture` saves a picture of the screen, where the log has Print Screen.
  ReplayKeys(KeySource& inner, KeyLogReplay& replay, std::function<void()> save_picture)
      : inner_(inner), replay_(replay), save_picture_(std::move(save_picture)) {}
  void pump() override;
  std::optional<Keystroke> takeKey() override { return replay_.lookForKey(true); }
  bool keyWaiting() override { return replay_.lookForKey(false).has_value(); }
  void discardKeys() override { replay_.discard(); }
  KeyFlags takeFlags() override;
  void waitForInput(std::optional<Nanos> deadline) override { replay_.wait(deadline); }
  void waitForFlags(std::optional<Nanos> deadline) override { replay_.wait(deadline); }

 private:
  KeySource& inner_;
  KeyLogReplay& replay_;
  std::function<void()> save_picture_;
};

// Standard input as the recorded run had it; the output goes where this run's goes.
class ReplayStreams final : public Streams {
 public:
  ReplayStreams(Streams& inner, KeyLogReplay& replay) : inner_(inner), replay_(replay) {}
  bool inputIsConsole() override { return !replay_.header().input_redirected; }
  bool outputIsConsole() override { return !replay_.header().output_redirected; }
  int readInputByte() override { return replay_.readByte(); }
  void writeOutput(std::string_view bytes) override { inner_.writeOutput(bytes); }
  void writeError(std::string_view bytes) override { inner_.writeError(bytes); }

 private:
  Streams& inner_;
  KeyLogReplay& replay_;
};

}  // namespace graf::host
