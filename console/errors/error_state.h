#pragma once

// The error trap, the handling state, `ErrorNumber` and the place of the last error.

#include <cstdint>
#include <string>

namespace graf::console {

// Where in the program an operation was called: the place (one of the program's named
// places) and the count of console statements run since it was entered.
struct ErrorPlace {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

class ErrorState {
 public:
  // Sets or removes the trap. Removing it while an error is handled hands that error on
  // as untrapped: the caller raises it again.
  void SetErrorTrap(bool armed) { trap_ = armed; }
  bool trapArmed() const { return trap_; }
  bool handling() const { return handling_; }
  int ErrorNumber() const { return error_number_; }
  const ErrorPlace& place() const { return place_; }

  // Records error `number` at `place`; true when the trap takes it (a numbered error,
  // a trap set, no error being handled), which starts the handling state.
  bool take(int number, ErrorPlace place);

  // The end path: errors from here on are reported, never trapped. The end by the menu
  // also forgets the error number.
  void beginEnd(bool keep_error_number);

  // The share of the state reset: no error, no place, not handling, no trap.
  void clear();

 private:
  bool trap_ = false;
  bool handling_ = false;
  int error_number_ = 0;
  ErrorPlace place_;
};

// The untrapped error report's text, without the line ends around it.
std::string untrappedReport(int error_number, const ErrorPlace& place);

// Values above 255 that are never shown: the break request counts as an error.
constexpr int kBreakErrorNumber = 256;

}  // namespace graf::console
