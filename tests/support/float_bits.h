#pragma once

// The bit pattern of a single and back: std::bit_cast is missing from some C++ libraries
// the tests are built with (the browser's among them).

#include <cstdint>
#include <cstring>

namespace graf::bits {

inline std::uint32_t bitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline float floatOf(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

}  // namespace graf::bits
