#pragma once

// The Windows console borrowed for the screen: virtual-terminal sequences on the output,
// single key records without echo on the input, and both modes given back once at the
// end. The calls into the console are behind an interface so that the choices can be
// checked without one.

#include <string>

namespace graf::host {

class ConsoleModeCalls {
 public:
  virtual ~ConsoleModeCalls() = default;
  // The mode of the console's input (`output` false) or output handle; false when the
  // handle is not a console or the console refuses.
  virtual bool get(bool output, unsigned long& mode) = 0;
  virtual bool set(bool output, unsigned long mode) = 0;
};

// The standard input and output handles of this process.
ConsoleModeCalls& processConsoleModes();

class ConsoleModes {
 public:
  explicit ConsoleModes(ConsoleModeCalls& calls) : calls_(calls) {}
  ~ConsoleModes() { restore(); }
  ConsoleModes(const ConsoleModes&) = delete;
  ConsoleModes& operator=(const ConsoleModes&) = delete;

  // Sets both modes; empty when done, else why the console cannot show the screen, with
  // nothing left changed.
  std::string take();
  // Gives back the modes found (once; nothing when take() did not succeed).
  void restore();
  bool taken() const { return taken_; }

 private:
  ConsoleModeCalls& calls_;
  unsigned long input_mode_ = 0, output_mode_ = 0;
  bool taken_ = false;
};

}  // namespace graf::host
