#pragma once

// The one reader of number texts, for typed answers and for file fields alike.

#include <cstddef>
#include <string_view>
#include <variant>

namespace graf::console {

struct NumberRead {
  float value = 0;
  // The position after the number, its type suffix and the blanks that follow.
  std::size_t end = 0;
};

// A number that cannot be read: error 6 (beyond single precision) or error 13 (a type
// suffix that does not fit the number).
struct NumberRefused {
  int error;
};

using NumberReading = std::variant<NumberRead, NumberRefused>;

// Reads a number from `text` at `start`, or says which error refuses it; raises nothing,
// so that a typed answer can be refused with the error's message.
NumberReading readNumber(std::string_view text, std::size_t start = 0);

// The same for a file field, where the refusal is raised as a run-time error.
NumberRead TextToNumber(std::string_view text, std::size_t start = 0);

}  // namespace graf::console
