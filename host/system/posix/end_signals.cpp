#include "host/system/end_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace graf::host {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// A signal handler can reach nothing but globals, so these are the only ones: the signal
// caught and the pipe that wakes a waiting poll. The descriptors are set before the
// handlers are installed and cleared after they are removed.
// An atomic rather than a volatile sig_atomic_t: --render's jobs read it on threads of
// their own while the handler writes it. Lock-free, so the handler may touch it.
std::atomic<int> g_caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
int g_wake_read = -1;
int g_wake_write = -1;

struct sigaction g_previous[std::size(kEndSignals) + std::size(kIgnoredSignals)];

extern "C" void onEndSignal(int signal_number) {
  const int saved_errno = errno;
  int none = 0;
  g_caught.compare_exchange_strong(none, signal_number);
  const char byte = 1;
  // Async-signal-safe; a full pipe already wakes the poll.
  [[maybe_unused]] const ssize_t n = ::write(g_wake_write, &byte, 1);
  errno = saved_errno;
}

void setDisposition(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking read returns with EINTR, so the program notices at once.
  action.sa_flags = 0;
  sigaction(signal_number, &action, previous);
}

}  // namespace

EndSignals::EndSignals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  g_wake_read = fds[0];
  g_wake_write = fds[1];
  g_caught.store(0);
  std::size_t i = 0;
  for (const int s : kEndSignals) {
    // A signal ignored from the start stays ignored, as nohup and a shell's background
    // jobs expect.
    sigaction(s, nullptr, &g_previous[i]);
    if (g_previous[i].sa_handler != SIG_IGN) setDisposition(s, onEndSignal, nullptr);
    ++i;
  }
  for (const int s : kIgnoredSignals) setDisposition(s, SIG_IGN, &g_previous[i++]);
}

EndSignals::~EndSignals() {
  std::size_t i = 0;
  for (const int s : kEndSignals) sigaction(s, &g_previous[i++], nullptr);
  for (const int s : kIgnoredSignals) sigaction(s, &g_previous[i++], nullptr);
  ::close(g_wake_read);
  ::close(g_wake_write);
  g_wake_read = g_wake_write = -1;
}

int EndSignals::caught() {
  return g_caught.load();
}

int EndSignals::wakeFd() {
  return g_wake_read;
}

EndSignalWatch::EndSignalWatch(std::function<void()> on_signal) {
  const int wake = EndSignals::wakeFd();
  if (wake < 0 || pipe2(stop_, O_CLOEXEC) != 0) return;
  const pthread_t owner = pthread_self();
  thread_ = std::thread([this, wake, owner, on_signal = std::move(on_signal)] {
    pollfd fds[2] = {{wake, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents != 0) return;
      if (const int signal_number = EndSignals::caught(); signal_number != 0) {
        // The signal may have reached another thread; the owner's blocking call must
        // return too. (A WebAssembly build has one thread and no such call.)
#ifndef __EMSCRIPTEN__
        pthread_kill(owner, signal_number);
#else
        (void)owner;
#endif
        on_signal();
        return;
      }
    }
  });
}

EndSignalWatch::~EndSignalWatch() {
  if (thread_.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(stop_[1], &byte, 1);
    thread_.join();
  }
  for (const int fd : stop_)
    if (fd >= 0) ::close(fd);
}

}  // namespace graf::host
