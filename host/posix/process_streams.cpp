#include "host/posix/process_streams.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "host/posix/end_signals.h"

namespace graf::host {

bool isConsoleDescriptor(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return true;  // a closed stream has no bytes to give or take
  return !(S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode));
}

ProcessStreams::ProcessStreams()
    : input_is_console_(isConsoleDescriptor(STDIN_FILENO)),
      output_is_console_(isConsoleDescriptor(STDOUT_FILENO)) {}

ProcessStreams::~ProcessStreams() {
  if (!watcher_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  armed_changed_.notify_one();
  const char stop = 0;
  while (write(stop_pipe_[1], &stop, 1) < 0 && errno == EINTR) {
  }
  watcher_.join();
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

void ProcessStreams::watchInput(std::function<void()> wake) {
  if (input_is_console_ || watcher_.joinable()) return;
  if (pipe(stop_pipe_) != 0) return;  // then the read blocks, as without a window
  wake_ = std::move(wake);
  watcher_ = std::thread([this] { watchLoop(); });
}

void ProcessStreams::armWatch() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
  }
  armed_changed_.notify_one();
}

void ProcessStreams::watchLoop() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      armed_changed_.wait(lock, [this] { return armed_ || stopping_; });
      if (stopping_) return;
    }
    std::array<pollfd, 2> fds{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{stop_pipe_[0], POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno == EINTR) continue;
    if (fds[1].revents != 0) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      armed_ = false;
    }
    // Readable, ended or failed: the program's next read finds out which.
    wake_();
  }
}

int ProcessStreams::readInputByte() {
  if (watcher_.joinable()) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) == 0) {
      armWatch();
      // A byte may have come between the look and the arming; the watch then wakes at
      // once, so the program looks again.
      return kInputNotYet;
    }
  }
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    // An end signal stops the read; the program ends without waiting for more input.
    if (n < 0 && errno == EINTR && EndSignals::caught() == 0) continue;
    return kInputEnd;
  }
}

namespace {
void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR && EndSignals::caught() == 0) continue;
    // Nobody is reading (EPIPE, with SIGPIPE ignored): the program goes on without its
    // output.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}
}  // namespace

void ProcessStreams::writeOutput(std::string_view bytes) {
  writeAll(STDOUT_FILENO, bytes);
}
void ProcessStreams::writeError(std::string_view bytes) {
  writeAll(STDERR_FILENO, bytes);
}

}  // namespace graf::host
