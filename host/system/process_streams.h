#pragma once

#include <functional>

#include "host/host.h"

namespace graf::host {

// The process's own standard input, output and error, read and written with the system's
// own calls so that no byte is translated (a CR LF stays two bytes on Windows too).
//
// Threads: standard input is always read on the program's thread, one byte at a time, so
// nothing is read ahead of the program (what it leaves in a pipe stays for whoever reads
// next). By default the read blocks. A back end whose wait must also see its own events
// asks for a watch thread instead: the read then only takes a byte that is there, and
// when none is, the watch thread looks at the input and calls `wake` once more may be
// read (or the input ends).
//
// A pipe, a socket or a regular file is not the console; a terminal or another character
// device (/dev/null or NUL from a desktop launcher), or a missing stream, is.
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
  // The watch thread and what it shares with the program's thread, made only when asked
  // for.
  struct Watch;

  bool input_is_console_;
  bool output_is_console_;
  Watch* watch_ = nullptr;
};

}  // namespace graf::host
