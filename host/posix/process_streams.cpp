#include "host/posix/process_streams.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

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
  if (!reader_.joinable()) return;
  const char stop = 0;
  while (write(stop_pipe_[1], &stop, 1) < 0 && errno == EINTR) {
  }
  reader_.join();
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

void ProcessStreams::readInBackground(std::function<void()> wake) {
  if (input_is_console_ || reader_.joinable()) return;
  if (pipe(stop_pipe_) != 0) return;  // then the program's thread reads, as without a window
  wake_ = std::move(wake);
  reader_ = std::thread([this] { readerLoop(); });
}

void ProcessStreams::readerLoop() {
  std::array<unsigned char, 4096> chunk{};
  for (;;) {
    std::array<pollfd, 2> fds{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{stop_pipe_[0], POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    const ssize_t n = read(STDIN_FILENO, chunk.data(), chunk.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (n > 0) {
        arrived_.insert(arrived_.end(), chunk.begin(), chunk.begin() + n);
      } else {
        input_ended_ = true;
      }
    }
    wake_();
    if (n <= 0) return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    input_ended_ = true;
  }
  wake_();
}

int ProcessStreams::readInputByte() {
  if (reader_.joinable()) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (arrived_.empty()) return input_ended_ ? kInputEnd : kInputNotYet;
    const int byte = arrived_.front();
    arrived_.pop_front();
    return byte;
  }
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return kInputEnd;
  }
}

namespace {
void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody is reading; the program goes on without its output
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
