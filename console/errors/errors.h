#pragma once

// Run-time errors: numbered, trappable failures carried as C++ exceptions, and the two
// ways the program ends that no trap can catch.

#include <string_view>

#include "host/error_numbers.h"

namespace graf::console {

// The error numbers, shared with the host.
using namespace host::error_number;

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
