#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace graf::host {
namespace {

// A signal handler can reach nothing but globals, so the borrowed terminal's state lives
// here, written before the handlers are installed and only read by them.
struct Borrowed {
  // The terminal: standard input, and standard output or the controlling terminal when
  // that is not one.
  int in_fd = 0, out_fd = 1;
  int tty_fd = -1;  // /dev/tty when opened for that
  termios saved{};
  termios raw{};
  char enter[128] = {};
  std::size_t enter_length = 0;
  char restore[128] = {};
  std::size_t restore_length = 0;
  int wake_read = -1, wake_write = -1;
  // Standard error while the screen is up, when it is the terminal: what a library prints
  // there (an audio driver's chatter) goes to an unlinked file instead and is printed
  // after the restore. -1 when not captured.
  int saved_error = -1;
  int captured_error = -1;
  volatile std::sig_atomic_t taken = 0;  // raw mode and our screen are in force
  volatile std::sig_atomic_t end_signal = 0;
  volatile std::sig_atomic_t redraw = 0;
  volatile std::sig_atomic_t resumed = 0;  // continued after a stop
  volatile std::sig_atomic_t ended = 0;    // given back for good
  std::terminate_handler previous_terminate = nullptr;
};
Borrowed g_terminal;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kControlSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_previous_end[std::size(kEndSignals)];
struct sigaction g_previous_crash[std::size(kCrashSignals)];
struct sigaction g_previous_control[std::size(kControlSignals)];

void writeAll(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(g_terminal.out_fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd out{g_terminal.out_fd, POLLOUT, 0};
        ::poll(&out, 1, 100);
        continue;
      }
      return;
    }
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: one write, the termios reset and standard error put back.
void giveBack() {
  if (!g_terminal.taken) return;
  g_terminal.taken = 0;
  writeAll(g_terminal.restore, g_terminal.restore_length);
  ::tcsetattr(g_terminal.in_fd, TCSADRAIN, &g_terminal.saved);
  if (g_terminal.saved_error >= 0) ::dup2(g_terminal.saved_error, 2);
}

void takeAgain() {
  ::tcsetattr(g_terminal.in_fd, TCSADRAIN, &g_terminal.raw);
  writeAll(g_terminal.enter, g_terminal.enter_length);
  if (g_terminal.captured_error >= 0) ::dup2(g_terminal.captured_error, 2);
  g_terminal.taken = 1;
}

// On the way out of a crash: what was captured goes to standard error as it is, with
// control characters but line ends as '?' (async-signal-safe).
void copyCapturedError() {
  if (g_terminal.captured_error < 0) return;
  char bytes[512];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(g_terminal.captured_error, bytes, sizeof bytes, at);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) bytes[i] = '?';
    }
    [[maybe_unused]] const ssize_t w = ::write(2, bytes, static_cast<std::size_t>(n));
    at += n;
  }
}

void wakeWait() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_terminal.wake_write, &byte, 1);
}

void chain(const struct sigaction& previous, int signal_number) {
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
      previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal_number);
  }
}

extern "C" void onTerminalEndSignal(int signal_number) {
  const int saved_errno = errno;
  giveBack();
  g_terminal.ended = 1;
  if (g_terminal.end_signal == 0) g_terminal.end_signal = signal_number;
  wakeWait();
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    if (kEndSignals[i] == signal_number) chain(g_previous_end[i], signal_number);
  }
  errno = saved_errno;
}

extern "C" void onTerminalCrashSignal(int signal_number) {
  giveBack();
  copyCapturedError();
  // The handler was reset on entry: raised again, the signal ends the process as it
  // would have (with its core dump).
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void stopHere() {
  giveBack();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  std::raise(SIGTSTP);  // stops here until continued
}

extern "C" void onTerminalControlSignal(int signal_number);

void install(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // The handlers that touch the terminal never run inside one another.
  for (const int s : kEndSignals) sigaddset(&action.sa_mask, s);
  for (const int s : kControlSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = flags;
  sigaction(signal_number, &action, previous);
}

extern "C" void onTerminalControlSignal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number == SIGTSTP) {
    if (!g_terminal.ended) {
      stopHere();
      // Continued: the handler is ours again and the terminal taken back.
      install(SIGTSTP, onTerminalControlSignal, SA_RESTART, nullptr);
      takeAgain();
    } else {
      std::signal(SIGTSTP, SIG_DFL);
      std::raise(SIGTSTP);
    }
  } else if (signal_number == SIGCONT) {
    g_terminal.resumed = 1;
    // Stopped by another way (SIGSTOP): the shell may have changed the modes meanwhile.
    if (g_terminal.taken) ::tcsetattr(g_terminal.in_fd, TCSADRAIN, &g_terminal.raw);
  }
  g_terminal.redraw = 1;
  wakeWait();
  errno = saved_errno;
}

[[noreturn]] void onTerminate() {
  giveBack();
  copyCapturedError();
  if (g_terminal.previous_terminate != nullptr) g_terminal.previous_terminate();
  std::abort();
}

void copyInto(char (&buffer)[128], std::size_t& length, const std::string& bytes) {
  length = std::min(bytes.size(), sizeof buffer);
  std::memcpy(buffer, bytes.data(), length);
}

// Only a terminal needs it: standard error sent to a file or a pipe shows nothing on the
// screen.
void captureError() {
  if (!::isatty(2)) return;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  const int captured = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 3);
  std::fclose(file);
  const int saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (captured < 0 || saved < 0) {
    if (captured >= 0) ::close(captured);
    if (saved >= 0) ::close(saved);
    return;
  }
  std::fflush(stderr);
  g_terminal.captured_error = captured;
  g_terminal.saved_error = saved;
  ::dup2(captured, 2);
}

void closeTty() {
  if (g_terminal.tty_fd >= 0) ::close(g_terminal.tty_fd);
  g_terminal.tty_fd = -1;
  g_terminal.in_fd = 0;
  g_terminal.out_fd = 1;
}

class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : kEndSignals) sigaddset(&held, s);
    for (const int s : kControlSignals) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

}  // namespace

std::string terminalStreamsRefusal() {
  const bool in = ::isatty(0) != 0, out = ::isatty(1) != 0;
  // The keys come from standard input; only the screen can go elsewhere.
  if (!in)
    return out ? "standard input is not a terminal"
               : "standard input and output are not a terminal";
  if (out) return "";
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return "standard output is not a terminal, and there is no controlling terminal";
  ::close(tty);
  return "";
}

bool TerminalSession::open() {
  if (open_) return true;
  g_terminal.in_fd = 0;
  g_terminal.out_fd = 1;
  if (!::isatty(0)) return false;
  if (!::isatty(1)) {
    // Output into a pipe (graf --terminal | tee log): the screen goes to the controlling
    // terminal instead.
    g_terminal.tty_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (g_terminal.tty_fd < 0) return false;
    g_terminal.out_fd = g_terminal.tty_fd;
  }
  if (::tcgetattr(g_terminal.in_fd, &g_terminal.saved) != 0) {
    closeTty();
    return false;
  }
  g_terminal.raw = g_terminal.saved;
  termios& raw = g_terminal.raw;
  // Every key as it is typed, Ctrl+C, Ctrl+Z and Ctrl+S among them; no translation of
  // what we write.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    closeTty();
    return false;
  }
  g_terminal.wake_read = fds[0];
  g_terminal.wake_write = fds[1];
  g_terminal.end_signal = 0;
  g_terminal.redraw = 0;
  g_terminal.resumed = 0;
  g_terminal.ended = 0;
  if (::tcsetattr(g_terminal.in_fd, TCSADRAIN, &raw) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    closeTty();
    return false;
  }
  captureError();
  g_terminal.taken = 1;
  // Until setModes(), giving back is the termios alone.
  g_terminal.restore_length = 0;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    install(kEndSignals[i], onTerminalEndSignal, 0, &g_previous_end[i]);
    // A signal ignored when graf was started (nohup) stays ignored.
    if ((g_previous_end[i].sa_flags & SA_SIGINFO) == 0 && g_previous_end[i].sa_handler == SIG_IGN) {
      sigaction(kEndSignals[i], &g_previous_end[i], nullptr);
    }
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    install(kCrashSignals[i], onTerminalCrashSignal, SA_RESETHAND | SA_NODEFER,
            &g_previous_crash[i]);
  }
  for (std::size_t i = 0; i < std::size(kControlSignals); ++i) {
    install(kControlSignals[i], onTerminalControlSignal, SA_RESTART, &g_previous_control[i]);
  }
  g_terminal.previous_terminate = std::set_terminate(onTerminate);
  open_ = true;
  return true;
}

void TerminalSession::setModes(std::string enter, std::string restore) {
  HeldSignals held;
  copyInto(g_terminal.enter, g_terminal.enter_length, enter);
  copyInto(g_terminal.restore, g_terminal.restore_length, restore);
}

void TerminalSession::enter() {
  HeldSignals held;
  if (!g_terminal.ended) writeAll(g_terminal.enter, g_terminal.enter_length);
}

void TerminalSession::close() {
  if (!open_) return;
  {
    HeldSignals held;
    giveBack();
    g_terminal.ended = 1;
  }
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    sigaction(kEndSignals[i], &g_previous_end[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &g_previous_crash[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kControlSignals); ++i) {
    sigaction(kControlSignals[i], &g_previous_control[i], nullptr);
  }
  std::set_terminate(g_terminal.previous_terminate);
  if (g_terminal.saved_error >= 0) {
    ::close(g_terminal.saved_error);
    g_terminal.saved_error = -1;
  }
  ::close(g_terminal.wake_read);
  ::close(g_terminal.wake_write);
  g_terminal.wake_read = g_terminal.wake_write = -1;
  closeTty();
  open_ = false;
}

std::string TerminalSession::takeCapturedError() {
  std::string text;
  if (g_terminal.captured_error < 0 || open_) return text;
  char bytes[4096];
  off_t at = 0;
  // Enough for any chatter; a library that writes without end is cut short.
  while (text.size() < kMaxCapturedError) {
    const ssize_t n = ::pread(g_terminal.captured_error, bytes, sizeof bytes, at);
    if (n <= 0) break;
    text.append(bytes, static_cast<std::size_t>(n));
    at += n;
  }
  ::close(g_terminal.captured_error);
  g_terminal.captured_error = -1;
  return text.substr(0, kMaxCapturedError);
}

int TerminalSession::inputFd() const {
  return g_terminal.in_fd;
}

int TerminalSession::wakeFd() const {
  return g_terminal.wake_read;
}

void TerminalSession::drainWake() {
  char bytes[64];
  while (::read(g_terminal.wake_read, bytes, sizeof bytes) > 0) {
  }
}

void TerminalSession::wake() {
  if (open_) wakeWait();
}

bool TerminalSession::write(const std::string& bytes) {
  HeldSignals held;
  if (!g_terminal.taken) return false;
  writeAll(bytes.data(), bytes.size());
  return true;
}

TerminalSize TerminalSession::size() const {
  winsize ws{};
  if (::ioctl(g_terminal.out_fd, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel};
}

int TerminalSession::endSignal() const {
  return g_terminal.end_signal;
}

bool TerminalSession::takeRedraw() {
  // Asked at every statement, so without a system call; a request that comes between the
  // two lines is served by the redraw being asked for anyway.
  if (g_terminal.redraw == 0) return false;
  g_terminal.redraw = 0;
  return true;
}

bool TerminalSession::takeResumed() {
  if (g_terminal.resumed == 0) return false;
  g_terminal.resumed = 0;
  return true;
}

bool TerminalSession::restored() const {
  return !g_terminal.taken;
}

void TerminalSession::suspend() {
  if (!g_terminal.taken) return;
  // The handler does it, as for a SIGTSTP from outside.
  std::raise(SIGTSTP);
}

}  // namespace graf::host
