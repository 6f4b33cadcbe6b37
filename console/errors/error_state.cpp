/*
 * Keeps the last error's number and place, decides whether the trap may handle it, and words the
 * report for one that it may not.
 */
#include "console/errors/error_state.h"

#include <cstdio>

#include "console/errors/errors.h"

namespace graf::console {

namespace {
// The report names the program's module in eight characters.
constexpr const char* kModuleName = "BARGRAPH";
}  // namespace

bool ErrorState::take(int number, ErrorPlace place) {
  error_number_ = number;
  place_ = place;
  // Number and place are already stored, so a refused error can still be reported. An error during
  // handling is refused.
  if (number < 1 || number > 255 || !trap_ || handling_) return false;
  handling_ = true;
  return true;
}

void ErrorState::beginEnd(bool keep_error_number) {
  if (!keep_error_number) error_number_ = 0;
  // Makes `take` refuse errors raised while ending.
  handling_ = true;
}

void ErrorState::clear() {
  trap_ = false;
  handling_ = false;
  error_number_ = 0;
  place_ = {};
}

std::string untrappedReport(int error_number, const ErrorPlace& place) {
  char address[10];
  // Segment 0x1004 and offset 3 give "1004:0003": nine characters and the terminator fill the
  // buffer.
  std::snprintf(address, sizeof address, "%04X:%04X", place.segment, place.offset);
  return std::string(errorMessage(error_number)) + " in line No line number in module " +
         kModuleName + " at address " + address;
}

}  // namespace graf::console
