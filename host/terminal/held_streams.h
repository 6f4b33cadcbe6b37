#pragma once

// The process's streams while the terminal shows the screen: what goes to standard output
// or error meanwhile (the report's copy, notes) is held and printed once the terminal is
// restored. Everything printed has its control characters made visible, so a name holding
// escape sequences cannot retitle, clear or reprogram the terminal.

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace graf::host {

// `text` with every control character (C0 but line end and tab, DEL, C1, and malformed
// UTF-8) written as ^X or \xNN; CR LF becomes a line end.
std::string visibleText(std::string_view text);

class HeldStreams final : public Streams {
 public:
  explicit HeldStreams(Streams& inner) : inner_(inner) {}

  // From now on output is held; release() prints it, made visible, in its order.
  void hold() { holding_ = true; }
  void release();

  bool inputIsConsole() override { return inner_.inputIsConsole(); }
  bool outputIsConsole() override { return inner_.outputIsConsole(); }
  int readInputByte() override { return inner_.readInputByte(); }
  void writeOutput(std::string_view bytes) override { write(false, bytes); }
  void writeError(std::string_view bytes) override { write(true, bytes); }

 private:
  void write(bool error, std::string_view bytes);

  Streams& inner_;
  bool holding_ = false;
  std::vector<std::pair<bool, std::string>> held_;
};

}  // namespace graf::host
