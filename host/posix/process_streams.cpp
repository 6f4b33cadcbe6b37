#include "host/posix/process_streams.h"

#include <sys/stat.h>
#include <unistd.h>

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

int ProcessStreams::readInputByte() {
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    // An end signal stops the read; the program ends without waiting for more input.
    if (n < 0 && errno == EINTR && EndSignals::caught() == 0) continue;
    return -1;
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
