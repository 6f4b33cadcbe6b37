#include "host/system/process_streams.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "host/system/end_signals.h"

namespace graf::host {

namespace {

bool isConsoleDescriptor(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return true;  // a closed stream has no bytes to give or take
  return !(S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

// Armed under `mutex`, the thread polls the input and calls `wake` once it becomes
// readable (or ends).
struct ProcessStreams::Watch {
  void loop() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        armed_changed.wait(lock, [this] { return armed || stopping; });
        if (stopping) return;
      }
      std::array<pollfd, 2> fds{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{stop_pipe[0], POLLIN, 0}};
      if (poll(fds.data(), fds.size(), -1) < 0 && errno == EINTR) continue;
      if (fds[1].revents != 0) return;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        armed = false;
      }
      // Readable, ended or failed: the program's next read finds out which.
      wake();
    }
  }
  void arm() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      armed = true;
    }
    armed_changed.notify_one();
  }

  std::function<void()> wake;
  std::thread thread;
  int stop_pipe[2] = {-1, -1};
  std::mutex mutex;
  std::condition_variable armed_changed;
  bool armed = false;
  bool stopping = false;
};

ProcessStreams::ProcessStreams()
    : input_is_console_(isConsoleDescriptor(STDIN_FILENO)),
      output_is_console_(isConsoleDescriptor(STDOUT_FILENO)) {}

ProcessStreams::~ProcessStreams() {
  if (watch_ == nullptr) return;
  {
    const std::lock_guard<std::mutex> lock(watch_->mutex);
    watch_->stopping = true;
  }
  watch_->armed_changed.notify_one();
  const char stop = 0;
  while (write(watch_->stop_pipe[1], &stop, 1) < 0 && errno == EINTR) {
  }
  watch_->thread.join();
  ::close(watch_->stop_pipe[0]);
  ::close(watch_->stop_pipe[1]);
  delete watch_;
}

void ProcessStreams::watchInput(std::function<void()> wake) {
  if (input_is_console_ || watch_ != nullptr) return;
  auto watch = std::make_unique<Watch>();
  if (pipe(watch->stop_pipe) != 0) return;  // then the read blocks, as without a window
  watch->wake = std::move(wake);
  watch->thread = std::thread([w = watch.get()] { w->loop(); });
  watch_ = watch.release();
}

int ProcessStreams::readInputByte() {
  if (watch_ != nullptr) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) == 0) {
      watch_->arm();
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
