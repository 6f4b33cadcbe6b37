#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "host/host.h"

namespace graf::host {

// The process's own standard input, output and error.
//
// Threads: by default standard input is read on the program's thread, blocking. A back
// end whose wait must also see its own events asks for a reader thread instead: it owns
// the read(2) and hands bytes over under `mutex_`, calling `wake` whenever some arrived
// or the input ended; the program's thread only takes them, never blocking.
class ProcessStreams final : public Streams {
 public:
  ProcessStreams();
  ~ProcessStreams() override;
  ProcessStreams(const ProcessStreams&) = delete;
  ProcessStreams& operator=(const ProcessStreams&) = delete;

  // Reads a redirected standard input on a thread of its own from now on; readInputByte()
  // then answers kInputNotYet while nothing has arrived. Does nothing for the console.
  void readInBackground(std::function<void()> wake);

  bool inputIsConsole() override { return input_is_console_; }
  bool outputIsConsole() override { return output_is_console_; }
  int readInputByte() override;
  void writeOutput(std::string_view bytes) override;
  void writeError(std::string_view bytes) override;

 private:
  void readerLoop();

  bool input_is_console_;
  bool output_is_console_;

  std::function<void()> wake_;
  std::thread reader_;
  int stop_pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::deque<unsigned char> arrived_;
  bool input_ended_ = false;
};

// A pipe or a regular file is not the console; a terminal or another character device
// (such as /dev/null from a desktop launcher) is.
bool isConsoleDescriptor(int fd);

}  // namespace graf::host
