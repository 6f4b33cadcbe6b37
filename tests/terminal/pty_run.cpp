/*
 * Runs a program, or a function in a forked child, on a pseudo-terminal with a ModelTerminal at
 * the other end, so that tests can type to it and read its screen. pump() does the work: it reads
 * output, feeds the model, sends the model's answers back and collects the exit status. The
 * waiting methods call it until a condition holds or time runs out. Between those calls nothing is
 * read, so the screen stands still.
 */
#include "terminal/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace graf::testing {

PtyRun::PtyRun(PtyOptions options) : terminal_(options.rows, options.columns) {
  std::map<std::string, std::string> env = {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}};
  // The test's values replace the two defaults above, but not PATH, HOME and SDL_AUDIODRIVER,
  // which are set after them.
  for (const auto& [name, value] : options.env) env[name] = value;
  env["PATH"] = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  env["HOME"] = options.directory;
  // No sound device: the bell is the terminal's, as the tests count it.
  env["SDL_AUDIODRIVER"] = "none-for-the-test";
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env["ASAN_OPTIONS"] = asan;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_col = static_cast<unsigned short>(options.columns);
  child_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (child_ == 0) {
    // _exit skips the exit handlers and stdio buffers that the child copied from the test process.
    if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
    ::clearenv();
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (options.child) ::_exit(options.child());
    std::vector<char*> argv;
    for (std::string& arg : options.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
}

PtyRun::~PtyRun() {
  // With status_ set the child is already reaped and its number may belong to another process, so
  // it must not be signalled.
  if (child_ > 0 && !status_) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyRun::pump(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  // After hangUp() the descriptor is -1, which poll ignores; the call then just waits out the
  // timeout and the loops keep their pace.
  if (::poll(&fd, 1, timeout_ms) > 0 && master_ >= 0) {
    char bytes[8192];
    const ssize_t n = ::read(master_, bytes, sizeof bytes);
    if (n > 0) {
      const std::string answer = terminal_.run({bytes, static_cast<std::size_t>(n)});
      if (!answer.empty()) type(answer);
    }
  }
  if (!status_ && child_ > 0) {
    int raw = 0;
    if (::waitpid(child_, &raw, WNOHANG) == child_) {
      // A death by signal is told as the shell does: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
  }
}

bool PtyRun::waitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pump(20);
  }
  return true;
}

bool PtyRun::waitForText(const std::string& text, double seconds) {
  return waitUntil([&] { return terminal_.text().find(text) != std::string::npos; }, seconds);
}

// A short write goes on from where it stopped; an error other than EINTR drops the rest silently.
void PtyRun::type(const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

void PtyRun::resize(int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  // The model changes first, so that what the program draws on the signal lands in the new grid.
  terminal_.resize(rows, columns);
  // The kernel tells the program (SIGWINCH).
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyRun::hangUp() {
  ::close(master_);
  // Keeps the destructor from closing the descriptor a second time.
  master_ = -1;
}

bool PtyRun::pastBanner() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (terminal_.text().find("Novy graf") == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    type("x");
    // The condition is never true, so this just pumps for 0.3 seconds before the next try.
    waitUntil([] { return false; }, 0.3);
  }
  type("\x15");  // Ctrl+U empties the answer
  return true;
}

std::optional<int> PtyRun::waitForExit(double seconds) {
  waitUntil([&] { return status_.has_value(); }, seconds);
  // What is still on its way to the terminal.
  for (int i = 0; i < 5; ++i) pump(10);
  // Empty if the program is still running.
  return status_;
}

}  // namespace graf::testing
