#pragma once

#include "host/host.h"

namespace graf::host {

// The page has no redirected streams: input and output are the console; what the program
// writes to standard output or error is shown on the page.
class WebStreams final : public Streams {
 public:
  bool inputIsConsole() override { return true; }
  bool outputIsConsole() override { return true; }
  int readInputByte() override { return kInputEnd; }
  void writeOutput(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;
};

}  // namespace graf::host
