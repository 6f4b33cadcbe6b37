#pragma once

#include <functional>

#include "host/host.h"

namespace graf::host {

// The process's own standard input, output and error on Windows, read and written with
// the Win32 calls so that no byte is translated (a CR LF stays two bytes).
//
// Threads: standard input is read on the program's thread, one byte at a time, so
// nothing is read ahead of the program. By default the read blocks; a back end whose wait
// must also see its own events calls watchInput(): reads then take only a byte that is
// there, and `wake` runs on the watch thread once more may be read.
class ProcessStreams final : public Streams {
 public:
  ProcessStreams();
  ~ProcessStreams() override;
  ProcessStreams(const ProcessStreams&) = delete;
  ProcessStreams& operator=(const ProcessStreams&) = delete;

  // From now on readInputByte() never blocks on a redirected standard input: it answers
  // kInputNotYet while no byte is there, and `wake` runs (on another thread) when one
  // arrives or the input ends. Does nothing for the console.
  void watchInput(std::function<void()> wake);

  bool inputIsConsole() override { return input_is_console_; }
  bool outputIsConsole() override { return output_is_console_; }
  int readInputByte() override;
  void writeOutput(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;

 private:
  struct Watch;

  bool input_is_console_;
  bool output_is_console_;
  Watch* watch_ = nullptr;
};

// A pipe or a disk file is not the console; a console, a character device (such as NUL)
// or a missing stream is.
bool isConsoleHandle(void* handle);

}  // namespace graf::host
