#pragma once

// The one reader of number texts, for typed answers and for file fields alike.

#include <cstddef>
#include <string_view>

namespace graf::console {

struct NumberRead {
  float value = 0;
  // The position after the number, its type suffix and the blanks that follow.
  std::size_t end = 0;
};

// Reads a number from `text` at `start`. Raises error 6 (beyond single precision) or
// error 13 (a type suffix that does not fit the number).
NumberRead TextToNumber(std::string_view text, std::size_t start = 0);

}  // namespace graf::console
