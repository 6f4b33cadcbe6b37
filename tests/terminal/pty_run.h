#pragma once

// The built graf run on a pseudo-terminal of its own, with the test playing the terminal
// through a ModelTerminal: what graf writes is shown there and the model's answers go
// back. Every wait has a deadline and says what it waited for when it passes.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "terminal/model_terminal.h"

namespace graf::testing {

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is run as it is (a path)
  // The environment besides PATH and HOME (the working directory); LANG is C.UTF-8 and
  // TERM xterm-256color unless given here.
  std::map<std::string, std::string> env;
  int rows = 30, columns = 80;
  std::string directory;
  // Run in the child instead of argv, its result the exit status.
  std::function<int()> child;
};

class PtyRun {
 public:
  explicit PtyRun(PtyOptions options);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  ModelTerminal& terminal() { return terminal_; }
  pid_t pid() const { return child_; }
  // Until `done()` holds or `seconds` pass; false then.
  bool waitUntil(const std::function<bool()>& done, double seconds = 20);
  bool waitForText(const std::string& text, double seconds = 20);
  void type(const std::string& bytes);
  void resize(int rows, int columns);
  // The terminal goes away (its window closed): the master side is closed.
  void hangUp();
  // Keys for the banner until the menu shows (keys during the tune are thrown away), its
  // answer then emptied.
  bool pastBanner();
  // The exit status (128 + N for a signal), or nothing when it did not end in time.
  std::optional<int> waitForExit(double seconds = 20);

 private:
  void pump(int timeout_ms);

  ModelTerminal terminal_;
  int master_ = -1;
  pid_t child_ = -1;
  std::optional<int> status_;
};

}  // namespace graf::testing
