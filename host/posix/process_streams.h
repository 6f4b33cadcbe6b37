#pragma once

#include "host/host.h"

namespace graf::host {

// The process's own standard input, output and error.
class ProcessStreams final : public Streams {
 public:
  ProcessStreams();
  bool inputIsConsole() override { return input_is_console_; }
  bool outputIsConsole() override { return output_is_console_; }
  int readInputByte() override;
  void writeOutput(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;

 private:
  bool input_is_console_;
  bool output_is_console_;
};

// A pipe or a regular file is not the console; a terminal or another character device
// (such as /dev/null from a desktop launcher) is.
bool isConsoleDescriptor(int fd);

}  // namespace graf::host
