#pragma once

// The x87 80-bit extended type in software, for platforms whose long double is another
// format: the same encoding, and results bit-identical to the x87 unit with round to
// nearest, ties to even (subnormals, infinities and its NaN rules included).

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace graf::console {

class SoftExtended {
 public:
  // The x87 encoding: the sign and a 15-bit exponent biased by 16383 in one 16-bit word,
  // and a 64-bit significand whose top bit is the integer bit, stored explicitly.
  static constexpr SoftExtended fromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
    SoftExtended x;
    x.sign_exponent_ = sign_exponent;
    x.significand_ = significand;
    return x;
  }
  constexpr std::uint16_t signExponent() const { return sign_exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }

  // The conversions from the program's own types are exact, and implicit as they are for
  // long double; one from long double is ambiguous on purpose, since its format varies.
  constexpr SoftExtended() = default;
  constexpr SoftExtended(int value);
  constexpr SoftExtended(float value) : SoftExtended(static_cast<double>(value)) {}
  constexpr SoftExtended(double value);

  // Rounded to nearest, ties to even, subnormals included; beyond the range an infinity.
  explicit operator float() const;
  explicit operator double() const;
  // Truncated toward zero, as the language converts; defined where the whole part fits.
  template <std::integral Int>
  explicit operator Int() const {
    return static_cast<Int>(truncated());
  }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended x) {
    return fromBits(x.sign_exponent_ ^ kSignBit, x.significand_);
  }

  // Exact comparisons; a NaN is unordered, and +0 equals -0.
  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
  friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

  // The <cmath> functions the value rules use, found by argument-dependent lookup.
  friend SoftExtended floor(SoftExtended x);
  friend constexpr SoftExtended fabs(SoftExtended x) {
    return fromBits(x.sign_exponent_ & ~kSignBit, x.significand_);
  }
  friend constexpr bool isnan(SoftExtended x) {
    return (x.sign_exponent_ & kExponentMask) == kExponentMask && x.significand_ != kIntegerBit;
  }
  friend constexpr bool isfinite(SoftExtended x) {
    return (x.sign_exponent_ & kExponentMask) != kExponentMask;
  }

 private:
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr int kBias = 16383;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  std::int64_t truncated() const;

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

// The value and the encoding, for test messages.
std::ostream& operator<<(std::ostream& out, SoftExtended x);

constexpr SoftExtended::SoftExtended(int value) {
  if (value == 0) return;
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : std::uint64_t(value);
  const int shift = std::countl_zero(magnitude);
  significand_ = magnitude << shift;
  sign_exponent_ = static_cast<std::uint16_t>((value < 0 ? kSignBit : 0) | (kBias + 63 - shift));
}

constexpr SoftExtended::SoftExtended(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint16_t sign = (bits >> 63) != 0 ? kSignBit : 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  sign_exponent_ = sign;
  if (exponent == 0x7FF) {
    // A NaN comes in quiet, as the x87 unit loads it.
    sign_exponent_ |= kExponentMask;
    significand_ = kIntegerBit | (fraction == 0 ? 0 : kQuietBit | (fraction << 11));
  } else if (exponent == 0) {
    if (fraction == 0) return;
    // A subnormal double is a normal extended value.
    const int shift = std::countl_zero(fraction);
    significand_ = fraction << shift;
    sign_exponent_ |= static_cast<std::uint16_t>(kBias - 1022 + 11 - shift);
  } else {
    significand_ = kIntegerBit | (fraction << 11);
    sign_exponent_ |= static_cast<std::uint16_t>(exponent - 1023 + kBias);
  }
}

}  // namespace graf::console

template <>
class std::numeric_limits<graf::console::SoftExtended> {
  using T = graf::console::SoftExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool is_iec559 = false;  // an extended format, not one of the interchange ones
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;

  static constexpr T min() { return T::fromBits(0x0001, std::uint64_t{1} << 63); }
  static constexpr T max() { return T::fromBits(0x7FFE, ~std::uint64_t{0}); }
  static constexpr T lowest() { return -max(); }
  static constexpr T epsilon() { return T::fromBits(16383 - 63, std::uint64_t{1} << 63); }
  static constexpr T denorm_min() { return T::fromBits(0x0000, 1); }
  static constexpr T infinity() { return T::fromBits(0x7FFF, std::uint64_t{1} << 63); }
  static constexpr T quiet_NaN() { return T::fromBits(0x7FFF, std::uint64_t{3} << 62); }
};
