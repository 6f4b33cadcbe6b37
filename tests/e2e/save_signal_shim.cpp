// Preloaded into graf by e2e.ended_saves: the moment the new file of a save has been
// opened (an unnamed one, or a named one created exclusively), the process sends itself
// the signal named by GRAF_TEST_SAVE_SIGNAL (a number). GRAF_TEST_SAVE_LOG, if set, is a
// file that gets "unnamed" or "named" first, so the test knows which kind it met. With
// GRAF_TEST_SAVE_AWAIT_HANGUP set instead of a signal, the save waits (up to 20 s) until
// its terminal, standard input, has gone away: at the open ("open"), or in the write of
// its bytes ("write"), which comes at the reset that writes the save back.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);
using Write = ssize_t (*)(int, const void*, size_t);

// The save's new file while its write is awaited; -1 otherwise.
int g_save_fd = -1;

bool isSaveReplacement(int flags) {
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE) return true;
#endif
  return (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
}

void note(const char* what) {
  const char* log = std::getenv("GRAF_TEST_SAVE_LOG");
  if (log == nullptr) return;
  const int fd = ::open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, what, std::strlen(what));
  ::close(fd);
}

void awaitHangUp() {
  for (int waited_ms = 0; waited_ms < 20'000; waited_ms += 50) {
    pollfd in{0, POLLIN, 0};
    if (::poll(&in, 1, 50) > 0 && (in.revents & (POLLHUP | POLLERR)) != 0) return;
  }
}

int afterOpen(int fd, int flags) {
  const char* await_hangup = std::getenv("GRAF_TEST_SAVE_AWAIT_HANGUP");
  if (fd >= 0 && await_hangup != nullptr && isSaveReplacement(flags)) {
    note("open");
    if (std::strcmp(await_hangup, "write") == 0) {
      g_save_fd = fd;
    } else {
      awaitHangUp();
    }
    return fd;
  }
  const char* signal_number = std::getenv("GRAF_TEST_SAVE_SIGNAL");
  if (fd >= 0 && signal_number != nullptr && isSaveReplacement(flags)) {
#ifdef O_TMPFILE
    note((flags & O_TMPFILE) == O_TMPFILE ? "unnamed" : "named");
#else
    note("named");
#endif
    kill(getpid(), std::atoi(signal_number));
  }
  return fd;
}

int realOpenAt(const char* symbol, int dir, const char* path, int flags, mode_t mode) {
  const auto real = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, symbol));
  return afterOpen(real(dir, path, flags, mode), flags);
}

// The mode argument is there only when the flags ask for one, as open(2) says.
bool takesMode(int flags) {
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE) return true;
#endif
  return (flags & O_CREAT) != 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t size) {
  const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  if (fd >= 0 && fd == g_save_fd) {
    g_save_fd = -1;
    awaitHangUp();
  }
  return real(fd, bytes, size);
}

int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (takesMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return realOpenAt("openat", dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (takesMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return realOpenAt("openat64", dir, path, flags, mode);
}

}  // extern "C"
