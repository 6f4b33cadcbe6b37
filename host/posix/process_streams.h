#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "host/host.h"

namespace graf::host {

// The process's own standard input, output and error.
//
// Threads: standard input is always read on the program's thread, one byte at a time, so
// nothing is read ahead of the program (what it leaves in a pipe stays for whoever reads
// next). By default the read blocks. A back end whose wait must also see its own events
// asks for a watch thread instead: the read then only takes a byte that is there, and
// when none is, the watch thread, armed under `mutex_`, polls the input and calls `wake`
// once it becomes readable (or ends).
class ProcessStreams final : public Streams {
 public:
  ProcessStreams();
  ~ProcessStreams() override;
  ProcessStreams(const ProcessStreams&) = delete;
  ProcessStreams& operator=(const ProcessStreams&) = delete;

  // From now on readInputByte() never blocks on a redirected standard input: it answers
  // kInputNotYet while no byte is there, and `wake` runs (on another thread) when one
  // arrives. Does nothing for the console.
  void watchInput(std::function<void()> wake);

  bool inputIsConsole() override { return input_is_console_; }
  bool outputIsConsole() override { return output_is_console_; }
  int readInputByte() override;
  void writeOutput(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;

 private:
  void watchLoop();
  void armWatch();

  bool input_is_console_;
  bool output_is_console_;

  std::function<void()> wake_;
  std::thread watcher_;
  int stop_pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable armed_changed_;
  bool armed_ = false;
  bool stopping_ = false;
};

// A pipe or a regular file is not the console; a terminal or another character device
// (such as /dev/null from a desktop launcher) is.
bool isConsoleDescriptor(int fd);

}  // namespace graf::host
