#pragma once

// The terminal borrowed for the run: raw mode, the alternate screen and a hidden cursor,
// given back on every way out by one prepared restore sequence. The normal ending, the
// end and crash signals, std::terminate and Ctrl+Z all write that same sequence (one
// write(2), then the termios reset: async-signal-safe).
//
// Signals: SIGINT, SIGTERM and SIGHUP restore the terminal at once, are recorded and wake
// the wait (a handler installed before ours still runs), and the program ends normally.
// SIGTSTP restores and stops; SIGCONT takes the terminal again and asks for a redraw;
// SIGWINCH asks for a redraw. A crash signal restores and ends as it would have.
//
// Standard error, when it is the terminal, is captured while the screen is up (a library
// writing to it directly would scribble over the screen) and given back with the terminal.

#include <termios.h>

#include <atomic>
#include <string>

namespace graf::host {

struct TerminalSize {
  int rows = 0, columns = 0;
  int x_pixels = 0, y_pixels = 0;  // the window's inside, where the terminal fills it in
};

// Why no session can be opened: which standard stream is not a terminal (for standard
// output: when there is no controlling terminal to draw on instead); empty when one can.
std::string terminalStreamsRefusal();

class TerminalSession {
 public:
  // Takes the terminal on standard input and output, or on standard input and the
  // controlling terminal when standard output is not one; false when there is none or it
  // cannot be put into raw mode. One session at a time in a process.
  bool open();
  // Gives the terminal back (once) and removes the handlers.
  void close();
  // After close(): what was written to standard error (file descriptor 2) while the
  // screen was up, when that is the terminal; at most kMaxCapturedError bytes.
  static constexpr std::size_t kMaxCapturedError = 64 * 1024;
  std::string takeCapturedError();
  ~TerminalSession() { close(); }

  bool isOpen() const { return open_; }
  int inputFd() const;
  // Readable when a signal asked for attention; drain() empties it.
  int wakeFd() const;
  void drainWake();
  // Ends a wait of the program from any thread.
  void wake();

  // The modes to take again after a suspension, and to give back at the end: set before
  // they are first written (enter() writes the first).
  void setModes(std::string enter, std::string restore);
  void enter();
  // Writes all of `bytes` in one go, with the signals that would restore the terminal held
  // off, so that no sequence is cut in half. False once the terminal is given back.
  bool write(const std::string& bytes);
  TerminalSize size() const;

  // What the signals left: the first end signal (0 for none), whether the screen must be
  // drawn again (a resize, a resumption), and whether the terminal was given back.
  int endSignal() const;
  bool takeRedraw();
  // Whether the process was continued after a stop since the last look.
  bool takeResumed();
  bool restored() const;

  // Ctrl+Z typed in raw mode: restore the terminal and stop, as the terminal's own
  // suspend key would; returns once continued, with the terminal taken again.
  void suspend();

 private:
  std::atomic<bool> open_{false};  // read by wake() from other threads
};

}  // namespace graf::host
