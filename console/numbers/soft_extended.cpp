#include "console/numbers/soft_extended.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace graf::console {

namespace {

// Products of two significands and quotients with their guard bits need 128 bits.
__extension__ typedef unsigned __int128 U128;

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// The weight of the last significand bit of the subnormals and of the smallest normals.
constexpr int kMinQuantum = 1 - kBias - 63;

// A finite value as significand * 2^exponent.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

bool negative(SoftExtended x) {
  return (x.signExponent() & kSignBit) != 0;
}
bool isZero(SoftExtended x) {
  return (x.signExponent() & kExponentMask) == 0 && x.significand() == 0;
}
bool isInfinity(SoftExtended x) {
  return !isfinite(x) && !isnan(x);
}

SoftExtended zero(bool negative) {
  return SoftExtended::fromBits(negative ? kSignBit : 0, 0);
}
SoftExtended infinity(bool negative) {
  return SoftExtended::fromBits((negative ? kSignBit : 0) | kExponentMask, kIntegerBit);
}
// What the x87 unit gives for an invalid operation such as 0 / 0 or inf - inf.
SoftExtended indefinite() {
  return SoftExtended::fromBits(kSignBit | kExponentMask, kIntegerBit | kQuietBit);
}

// The x87 rules for NaN operands: one comes back quiet; of two, the one with the larger
// significand, and on equal significands the positive one.
SoftExtended propagatedNaN(SoftExtended a, SoftExtended b) {
  auto quiet = [](SoftExtended x) {
    return SoftExtended::fromBits(x.signExponent(), x.significand() | kQuietBit);
  };
  if (!isnan(b)) return quiet(a);
  if (!isnan(a)) return quiet(b);
  const bool a_quiet = (a.significand() & kQuietBit) != 0;
  const bool b_quiet = (b.significand() & kQuietBit) != 0;
  if (a_quiet != b_quiet) return a_quiet ? a : b;
  if (a.significand() == b.significand()) return quiet(negative(a) ? b : a);
  return quiet(b.significand() > a.significand() ? b : a);
}

// A finite value taken apart; `normalize` moves a subnormal's leading bit to the top, its
// exponent then below the format's range, which only the arithmetic in between sees.
Unpacked unpack(SoftExtended x, bool normalize) {
  const int biased = x.signExponent() & kExponentMask;
  Unpacked u{negative(x), std::max(biased, 1) - kBias - 63, x.significand()};
  if (normalize) {
    const int shift = std::countl_zero(u.significand);
    u.significand <<= shift;
    u.exponent -= shift;
  }
  return u;
}

int bitLength(U128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<std::uint64_t>(m));
}

struct Rounded {
  std::uint64_t significand;  // at most `bits` bits; fewer only at the smallest exponent
  int exponent;               // of its last bit
};

// m * 2^e, plus a little more than that when `sticky` (a remainder lost below m's last
// bit), rounded to nearest with ties to even to at most `bits` significant bits of weight
// 2^min_exponent or more. This one rounding serves every format: 64, 53 and 24 bits.
Rounded roundToNearestEven(U128 m, int e, bool sticky, int bits, int min_exponent) {
  const int quantum = std::max(e + bitLength(m) - bits, min_exponent);
  const int shift = quantum - e;
  if (shift <= 0) return {static_cast<std::uint64_t>(m << -shift), quantum};
  U128 kept = 0;
  U128 rest = m;
  U128 half = U128{1} << 127;
  if (shift > 128) return {0, quantum};  // below half of the smallest step
  if (shift < 128) {
    kept = m >> shift;
    rest = m & ((U128{1} << shift) - 1);
    half = U128{1} << (shift - 1);
  }
  const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  if (!up) return {static_cast<std::uint64_t>(kept), quantum};
  ++kept;
  if (kept >> bits != 0) return {static_cast<std::uint64_t>(kept >> 1), quantum + 1};
  return {static_cast<std::uint64_t>(kept), quantum};
}

SoftExtended pack(bool negative, U128 m, int e, bool sticky) {
  const Rounded r = roundToNearestEven(m, e, sticky, 64, kMinQuantum);
  const std::uint16_t sign = negative ? kSignBit : 0;
  if ((r.significand & kIntegerBit) == 0) return SoftExtended::fromBits(sign, r.significand);
  const int biased = r.exponent - kMinQuantum + 1;
  if (biased >= kExponentMask) return infinity(negative);
  return SoftExtended::fromBits(static_cast<std::uint16_t>(sign | biased), r.significand);
}

SoftExtended sum(SoftExtended a, SoftExtended b, bool subtract) {
  if (isnan(a) || isnan(b)) return propagatedNaN(a, b);
  if (subtract) b = -b;
  if (isInfinity(a)) return isInfinity(b) && negative(a) != negative(b) ? indefinite() : a;
  if (isInfinity(b)) return b;
  if (isZero(a) && isZero(b)) return zero(negative(a) && negative(b));
  if (isZero(b)) return a;
  if (isZero(a)) return b;

  Unpacked big = unpack(a, true);
  Unpacked small = unpack(b, true);
  if (small.exponent > big.exponent ||
      (small.exponent == big.exponent && small.significand > big.significand)) {
    std::swap(big, small);
  }
  // The larger operand from bit 126 down leaves 63 guard bits: the smaller one's bits
  // stay exact up to 63 places apart. Further apart, what it loses is kept as a set last
  // bit, which is far enough below the rounding position to act as the sticky bit.
  const int distance = big.exponent - small.exponent;
  const U128 top = U128{big.significand} << 63;
  const U128 whole = U128{small.significand} << 63;
  U128 aligned = 0;
  bool lost = true;
  if (distance < 128) {
    aligned = whole >> distance;
    lost = (aligned << distance) != whole;
  }
  if (lost) aligned |= 1;
  const U128 m = big.negative == small.negative ? top + aligned : top - aligned;
  if (m == 0) return zero(false);  // an exact cancellation is +0 when rounding to nearest
  return pack(big.negative, m, big.exponent - 63, false);
}

// The IEEE interchange format with the given field widths, as raw bits.
std::uint64_t narrowed(SoftExtended x, int fraction_bits, int exponent_bits) {
  const int max_exponent = (1 << exponent_bits) - 1;
  const int bias = max_exponent >> 1;
  const std::uint64_t sign = negative(x) ? std::uint64_t{1} << (fraction_bits + exponent_bits) : 0;
  const std::uint64_t infinite = sign | std::uint64_t(max_exponent) << fraction_bits;
  if (isnan(x)) {
    // The x87 unit keeps the leading payload bits and makes the NaN quiet.
    return infinite | ((x.significand() | kQuietBit) & ~kIntegerBit) >> (63 - fraction_bits);
  }
  if (!isfinite(x)) return infinite;
  if (isZero(x)) return sign;
  const Unpacked u = unpack(x, false);
  const int min_exponent = 1 - bias - fraction_bits;
  const Rounded r =
      roundToNearestEven(u.significand, u.exponent, false, fraction_bits + 1, min_exponent);
  const std::uint64_t integer_bit = std::uint64_t{1} << fraction_bits;
  if ((r.significand & integer_bit) == 0) return sign | r.significand;  // subnormal or 0
  const int biased = r.exponent - min_exponent + 1;
  if (biased >= max_exponent) return infinite;
  return sign | std::uint64_t(biased) << fraction_bits | (r.significand & ~integer_bit);
}

}  // namespace

SoftExtended::operator float() const {
  return std::bit_cast<float>(static_cast<std::uint32_t>(narrowed(*this, 23, 8)));
}

SoftExtended::operator double() const {
  return std::bit_cast<double>(narrowed(*this, 52, 11));
}

std::int64_t SoftExtended::truncated() const {
  if (!isfinite(*this)) return 0;
  const Unpacked u = unpack(*this, false);
  std::uint64_t magnitude = 0;
  if (u.exponent >= 0) {
    magnitude = u.exponent < 64 ? u.significand << u.exponent : 0;
  } else if (u.exponent > -64) {
    magnitude = u.significand >> -u.exponent;
  }
  return static_cast<std::int64_t>(u.negative ? std::uint64_t{0} - magnitude : magnitude);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return sum(a, b, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return sum(a, b, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  if (isnan(a) || isnan(b)) return propagatedNaN(a, b);
  const bool sign = negative(a) != negative(b);
  if (isInfinity(a) || isInfinity(b)) {
    return isZero(a) || isZero(b) ? indefinite() : infinity(sign);
  }
  if (isZero(a) || isZero(b)) return zero(sign);
  const Unpacked x = unpack(a, false);
  const Unpacked y = unpack(b, false);
  return pack(sign, U128{x.significand} * y.significand, x.exponent + y.exponent, false);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (isnan(a) || isnan(b)) return propagatedNaN(a, b);
  const bool sign = negative(a) != negative(b);
  if (isInfinity(a)) return isInfinity(b) ? indefinite() : infinity(sign);
  if (isInfinity(b)) return zero(sign);
  if (isZero(b)) return isZero(a) ? indefinite() : infinity(sign);
  if (isZero(a)) return zero(sign);
  const Unpacked x = unpack(a, true);
  const Unpacked y = unpack(b, true);
  // Both significands have their top bit set, so the quotient has 64 or 65 bits; one more
  // from the remainder is the rounding bit, and what is left over the sticky bit.
  const U128 dividend = U128{x.significand} << 64;
  U128 quotient = dividend / y.significand;
  U128 remainder = (dividend % y.significand) << 1;
  quotient <<= 1;
  if (remainder >= y.significand) {
    quotient |= 1;
    remainder -= y.significand;
  }
  return pack(sign, quotient, x.exponent - y.exponent - 65, remainder != 0);
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
  if (isnan(a) || isnan(b)) return std::partial_ordering::unordered;
  if (isZero(a) && isZero(b)) return std::partial_ordering::equivalent;
  if (negative(a) != negative(b)) {
    return negative(a) ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // For one sign the encoding orders the magnitudes: exponent first, then significand.
  auto magnitude = [](SoftExtended x) {
    return U128{static_cast<std::uint64_t>(x.signExponent() & kExponentMask)} << 64 |
           x.significand();
  };
  const U128 ma = magnitude(a);
  const U128 mb = magnitude(b);
  if (ma == mb) return std::partial_ordering::equivalent;
  return (ma < mb) != negative(a) ? std::partial_ordering::less : std::partial_ordering::greater;
}

SoftExtended floor(SoftExtended x) {
  if (isnan(x)) return propagatedNaN(x, x);
  if (!isfinite(x) || isZero(x)) return x;
  const Unpacked u = unpack(x, false);
  if (u.exponent >= 0) return x;  // no fraction bits
  if (u.exponent <= -64) return u.negative ? SoftExtended(-1) : zero(false);
  const int fraction_bits = -u.exponent;
  std::uint64_t whole = u.significand >> fraction_bits;
  const bool fraction = (whole << fraction_bits) != u.significand;
  if (u.negative && fraction) ++whole;  // toward minus infinity
  if (whole == 0) return zero(false);
  return pack(u.negative, whole, 0, false);
}

std::ostream& operator<<(std::ostream& out, SoftExtended x) {
  const auto flags = out.flags();
  out << static_cast<double>(x) << " [" << std::hex << x.signExponent() << ':' << x.significand()
      << ']';
  out.flags(flags);
  return out;
}

}  // namespace graf::console
