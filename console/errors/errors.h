#pragma once

// Run-time errors: numbered, trappable failures carried as C++ exceptions, and the two
// ways the program ends that no trap can catch.

#include <string_view>

namespace graf::console {

// Error numbers the console layer raises.
enum ErrorCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kInternalError = 51,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// A numbered run-time error, 1..255; unwinding it abandons everything in progress.
struct RuntimeError {
  int number;
};

// [[noreturn]] helper so call sites read as one statement.
[[noreturn]] inline void raiseError(int number) {
  throw RuntimeError{number};
}

// Ctrl+Break: ends the program; never trapped.
struct BreakRequest {};

// The program ends without a report: the end of the program by the menu, the end of
// redirected input at a key poll, or the window closed.
struct ProgramEnd {};

// The message of an error number; "Unprintable error" for numbers without one.
std::string_view errorMessage(int number);

}  // namespace graf::console
