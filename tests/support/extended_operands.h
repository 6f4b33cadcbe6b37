#pragma once

// Random operands for comparing extended types bit for bit, built from their encodings.

#include <cstdint>
#include <cstdlib>
#include <random>

#include "console/numbers/soft_extended.h"

namespace graf::testing {

inline constexpr int kBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Operands that reach every path of the arithmetic: signed zeros, infinities, quiet and
// signalling NaNs, subnormals, both ends of the exponent range, and significands shaped so
// that sums and products land on ties and carries. Every draw is a statement of its own:
// the order in which a call's arguments are evaluated differs between compilers, and the
// digests need the same operands everywhere.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) {
    const char* text = std::getenv("GRAF_PROPERTY_SEED");
    rng_.seed(seed + (text != nullptr ? std::strtoull(text, nullptr, 10) : 0));
  }

  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  std::uint64_t bits() { return rng_(); }
  std::uint16_t sign() { return below(2) != 0 ? 0x8000 : 0; }

  std::uint64_t significand() {
    const std::uint64_t r = rng_();
    switch (below(7)) {
      case 0:
        return r;
      case 1:
        return r & (~std::uint64_t{0} << below(64));  // few bits: exact sums, ties
      case 2:
        return ~std::uint64_t{0} << below(64) | ((r & 1) != 0 ? r >> 40 : 0);  // carries
      case 3: {
        const std::uint64_t r2 = rng_();
        return r & r2 & rng_();  // sparse
      }
      case 4:
        return r >> below(64);  // a power of two and a few low bits: borrows
      case 5:
        return ~(r >> below(64));  // just below a power of two
      default:
        return below(2) != 0 ? 0 : ~std::uint64_t{0};
    }
  }

  // A biased exponent near the middle, near either end, or anywhere.
  int center() {
    switch (below(8)) {
      case 0:
        return 1 + below(130);
      case 1:
        return 0x7FFE - below(130);
      case 2:
        return 1 + below(0x7FFE);
      default:
        return kBias - 80 + below(160);
    }
  }

  console::SoftExtended normal(int biased) {
    if (biased < 1) biased = 1;
    if (biased > 0x7FFE) biased = 0x7FFE;
    const std::uint16_t sign_exponent = sign() | static_cast<std::uint16_t>(biased);
    return console::SoftExtended::fromBits(sign_exponent, significand() | kIntegerBit);
  }

  console::SoftExtended any(int biased) {
    const int kind = below(100);
    if (kind < 2) return console::SoftExtended::fromBits(sign(), 0);
    if (kind < 4) return console::SoftExtended::fromBits(sign() | 0x7FFF, kIntegerBit);
    if (kind < 6) return nan();
    if (kind < 10) {
      const std::uint64_t s = (significand() & ~kIntegerBit) >> below(64);
      return console::SoftExtended::fromBits(sign(), s != 0 ? s : 1);
    }
    return normal(biased);
  }
  console::SoftExtended any() { return any(center()); }

  // Exponents up to 70 apart, where the bits of a sum meet or just miss each other.
  console::SoftExtended near(console::SoftExtended x) {
    return any((x.signExponent() & 0x7FFF) - 70 + below(141));
  }

  console::SoftExtended nan() {
    static constexpr std::uint64_t kPayloads[] = {0xC000'0000'0000'0000, 0xC000'0000'0000'0001,
                                                  0x8000'0000'0000'0001};
    std::uint64_t s = below(2) != 0 ? kPayloads[below(3)] : (rng_() | kIntegerBit);
    if (s == kIntegerBit) s |= 1;  // that one is the infinity
    return console::SoftExtended::fromBits(sign() | 0x7FFF, s);
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace graf::testing
