// The software extended type against the x87 unit, on millions of random and edge-case
// operands: every result must have the same bits. Where the x87 type exists each result is
// compared with it; everywhere, a digest of the first results is compared with the digest
// the x87 unit gives for the same operands, so other platforms are held to it as well.

#include "console/numbers/soft_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/numbers/arith.h"
#include "console/numbers/extended_rules.h"
#include "support/extended_operands.h"

namespace graf::console {
namespace {

using Soft = SoftExtended;
using testing::kBias;
using testing::kIntegerBit;
using testing::Operands;

// The operands come from bits alone (mt19937_64 is the same everywhere), so the digests
// hold on every platform. They cover the first cases of each test.
constexpr std::uint64_t kDigestCases = 100'000;

// GRAF_PROPERTY_CASES sets the cases per test: fewer under sanitizers, more for a long run.
// Without the x87 unit to compare with, the digested cases are the run.
std::uint64_t caseCount() {
  const char* text = std::getenv("GRAF_PROPERTY_CASES");
  if (text != nullptr) return std::strtoull(text, nullptr, 10);
#ifdef GRAF_X87_EXTENDED
  return 2'000'000;
#else
  return kDigestCases;
#endif
}

bool seedVaried() {
  return std::getenv("GRAF_PROPERTY_SEED") != nullptr;
}

std::uint64_t bitsOf(float x) {
  return std::bit_cast<std::uint32_t>(x);
}
std::uint64_t bitsOf(double x) {
  return std::bit_cast<std::uint64_t>(x);
}

// FNV-1a over the results of the first kDigestCases cases.
class Digest {
 public:
  void add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * 0x100'0000'01B3;
    }
  }
  void add(Soft x) {
    add(x.significand());
    add(x.signExponent());
  }
  // `expected` is what the x87 unit gives; a changed generator prints its new value here.
  void check(std::uint64_t cases, std::uint64_t expected) const {
    if (cases < kDigestCases || seedVaried()) return;
    EXPECT_EQ(hash_, expected) << std::hex << "digest 0x" << hash_;
  }

 private:
  std::uint64_t hash_ = 0xCBF2'9CE4'8422'2325;
};

// The encodings the x87 unit itself produces: the integer bit set exactly when the exponent
// is not 0. Neither type ever makes another one.
bool canonical(Soft x) {
  return ((x.signExponent() & 0x7FFF) != 0) == ((x.significand() & kIntegerBit) != 0);
}

#ifdef GRAF_X87_EXTENDED
using Native = long double;

Native native(Soft x) {
  Native n = 0;
  const std::uint64_t significand = x.significand();
  const std::uint16_t sign_exponent = x.signExponent();
  std::memcpy(&n, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&n) + 8, &sign_exponent, 2);
  return n;
}

Soft soft(Native n) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &n, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&n) + 8, 2);
  return Soft::fromBits(sign_exponent, significand);
}

bool same(Soft a, Native b) {
  const Soft n = soft(b);
  return a.signExponent() == n.signExponent() && a.significand() == n.significand();
}

bool same(float a, float b) {
  return bitsOf(a) == bitsOf(b);
}

bool same(double a, double b) {
  return bitsOf(a) == bitsOf(b);
}

// The exact result is the rounded one plus `error`; a tie lies halfway to the neighbour.
bool isTie(Native rounded, Native error) {
  // Both sides exact: twice the error, and the step between two neighbours.
  return error != 0 && std::isfinite(rounded) &&
         std::nextafter(rounded, error > 0 ? INFINITY : -INFINITY) - rounded == 2 * error;
}
#endif

// Collects mismatches and reports the first few with their operands.
class Mismatches {
 public:
  template <typename... Shown>
  void add(const char* what, const Shown&... shown) {
    if (++count_ > 5) return;
    std::string message = what;
    ((message += " ", message += describe(shown)), ...);
    ADD_FAILURE() << message;
  }
  int count() const { return count_; }

 private:
  static std::string describe(Soft x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a[%04x:%016llx]", static_cast<double>(x), x.signExponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
  }
  static std::string describe(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
  }
  int count_ = 0;
};

// One line per test with the cases run and how many of them reached the edges that matter.
void report(const char* what, std::uint64_t cases, std::uint64_t operations,
            std::string notes = "") {
#ifndef GRAF_X87_EXTENDED
  notes = "held to the digest of the x87 unit's results";
#endif
  std::printf("[ property ] %s: %llu cases, %llu operations%s%s\n", what,
              static_cast<unsigned long long>(cases), static_cast<unsigned long long>(operations),
              notes.empty() ? "" : ", ", notes.c_str());
}

TEST(SoftExtended, SumsAndDifferencesMatchTheX87Unit) {
  Operands gen(1);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  [[maybe_unused]] std::uint64_t ties = 0;
  for (std::uint64_t i = 0; i < cases; ++i) {
    const Soft a = gen.any();
    Soft b = gen.below(4) != 0 ? gen.near(a) : gen.any();
    if (gen.below(4) == 0 && isfinite(a) && (a.signExponent() & 0x7FFF) > 64) {
      // The smaller operand's last bit at half the larger one's last place: a tie.
      const int distance = 1 + gen.below(64);
      const std::uint64_t s = (gen.bits() | kIntegerBit) >> (distance - 1) << (distance - 1);
      b = Soft::fromBits(
          static_cast<std::uint16_t>(gen.sign() | ((a.signExponent() & 0x7FFF) - distance)),
          s | std::uint64_t{1} << (distance - 1));
    }
    for (const bool subtract : {false, true}) {
      const Soft s = subtract ? a - b : a + b;
#ifdef GRAF_X87_EXTENDED
      const Native x = native(a), y = native(b);
      const Native n = subtract ? x - y : x + y;
      if (!same(s, n)) mismatches.add(subtract ? "subtract" : "add", a, b, s, soft(n));
      // The rounding error of a sum is exact (as long as the sum is finite).
      const Native y2 = subtract ? -y : y;
      const Native bp = n - x;
      ties += std::isfinite(n) && isTie(n, (x - (n - bp)) + (y2 - bp));
      if (i < kDigestCases) digest.add(soft(n));
#else
      if (i < kDigestCases) digest.add(s);
#endif
    }
  }
  report("add and subtract", cases, 2 * cases, std::to_string(ties) + " ties");
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0x24A90D480C735CDB);
#ifdef GRAF_X87_EXTENDED
  if (cases >= 1000) {
    EXPECT_GT(ties, 0u);
  }
#endif
}

TEST(SoftExtended, ProductsMatchTheX87Unit) {
  Operands gen(2);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  [[maybe_unused]] std::uint64_t ties = 0;
  for (std::uint64_t i = 0; i < cases; ++i) {
    Soft a = gen.any();
    Soft b = gen.any();
    if (gen.below(3) == 0) {
      // Two odd significands of 65 or 66 bits together: about half of them are ties.
      const int width_a = 1 + gen.below(64);
      const int width_b = std::min(64, 65 - width_a + gen.below(2));
      auto odd = [&](int width) {
        const std::uint64_t s = (gen.bits() | 1 | std::uint64_t{1} << (width - 1));
        return (width == 64 ? s : s & ((std::uint64_t{1} << width) - 1)) << (64 - width);
      };
      const std::uint16_t sign_a = gen.sign();
      const auto exponent_a = static_cast<std::uint16_t>(gen.center());
      a = Soft::fromBits(sign_a | exponent_a, odd(width_a));
      const std::uint16_t sign_b = gen.sign();
      const auto exponent_b = static_cast<std::uint16_t>(kBias - 40 + gen.below(80));
      b = Soft::fromBits(sign_b | exponent_b, odd(width_b));
    }
    const Soft s = a * b;
#ifdef GRAF_X87_EXTENDED
    const Native x = native(a), y = native(b);
    const Native n = x * y;
    if (!same(s, n)) mismatches.add("multiply", a, b, s, soft(n));
    // The error of a product is exact while it stays clear of the subnormal range.
    if (std::isfinite(n) && std::fabs(n) > 0x1p-16000L) ties += isTie(n, std::fma(x, y, -n));
    if (i < kDigestCases) digest.add(soft(n));
#else
    if (i < kDigestCases) digest.add(s);
#endif
  }
  report("multiply", cases, cases, std::to_string(ties) + " ties");
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0x0F48A085C92DF276);
#ifdef GRAF_X87_EXTENDED
  if (cases >= 1000) {
    EXPECT_GT(ties, 0u);
  }
#endif
}

TEST(SoftExtended, QuotientsAndTheDivisionRuleMatchTheX87Unit) {
  Operands gen(3);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  [[maybe_unused]] std::uint64_t subnormal = 0, overflow = 0, errors = 0;
  for (std::uint64_t i = 0; i < cases; ++i) {
    const Soft a = gen.any();
    const Soft b = gen.below(3) == 0 ? gen.near(a) : gen.any();
    const Soft s = a / b;
    const auto rule_s = rules::quotient(a, b);
#ifdef GRAF_X87_EXTENDED
    const Native x = native(a), y = native(b);
    const Native n = x / y;
    if (!same(s, n)) mismatches.add("divide", a, b, s, soft(n));
    subnormal += std::fpclassify(n) == FP_SUBNORMAL;
    overflow += std::isinf(n) && std::isfinite(x) && y != 0;
    const auto rule_n = rules::quotient(x, y);
    errors += rule_n.error != 0;
    if (rule_n.error != rule_s.error || !same(rule_s.value, rule_n.value)) {
      mismatches.add("divide rule", a, b, rule_s.value, static_cast<double>(rule_s.error),
                     static_cast<double>(rule_n.error));
    }
    if (i < kDigestCases) {
      digest.add(soft(n));
      digest.add(soft(rule_n.value));
      digest.add(static_cast<std::uint64_t>(rule_n.error));
    }
#else
    if (i < kDigestCases) {
      digest.add(s);
      digest.add(rule_s.value);
      digest.add(static_cast<std::uint64_t>(rule_s.error));
    }
#endif
  }
  report("divide and the division rule", cases, 2 * cases,
         std::to_string(subnormal) + " subnormal quotients, " + std::to_string(overflow) +
             " overflows, " + std::to_string(errors) + " errors 6 or 11");
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0xD5F4440C87F27838);
}

TEST(SoftExtended, ComparisonsMatchTheX87Unit) {
  Operands gen(4);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  for (std::uint64_t i = 0; i < cases; ++i) {
    const Soft a = gen.any();
    Soft b;
    switch (gen.below(4)) {
      case 0:
        b = gen.below(2) != 0 ? a : -a;  // equal values, and +0 against -0
        break;
      case 1:  // the neighbour within the same exponent
        b = Soft::fromBits(a.signExponent(), a.significand() + (gen.below(2) != 0 ? 1 : -1));
        if (!canonical(b)) b = a;
        break;
      case 2:
        b = gen.near(a);
        break;
      default:
        b = gen.any();
    }
    const bool s[] = {a<b, a <= b, a> b, a >= b, a == b, a != b};
#ifdef GRAF_X87_EXTENDED
    const Native x = native(a), y = native(b);
    const bool n[] = {x<y, x <= y, x> y, x >= y, x == y, x != y};
    if (std::memcmp(n, s, sizeof n) != 0) mismatches.add("compare", a, b);
#else
    const bool* n = s;
#endif
    if (i < kDigestCases) {
      std::uint64_t relations = 0;
      for (int k = 0; k < 6; ++k) relations = relations << 1 | (n[k] ? 1 : 0);
      digest.add(relations);
    }
  }
  report("compare, all six relations", cases, 6 * cases);
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0xD4B5FFD48A6F6682);
}

TEST(SoftExtended, StoresToSingleMatchTheX87Unit) {
  Operands gen(5);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  [[maybe_unused]] std::uint64_t ties = 0, subnormal = 0, errors = 0;
  for (std::uint64_t i = 0; i < cases; ++i) {
    // Around the single range: its subnormals below, its overflow above.
    const int top = -160 + gen.below(300);  // the power of two of the leading bit
    Soft a = gen.below(8) == 0 ? gen.any() : gen.normal(kBias + top);
    if (gen.below(3) == 0 && isfinite(a) && (a.signExponent() & 0x7FFF) != 0) {
      // Bits below the single's last place set to exactly half, or one off it.
      const int below_single = std::max(top - 23, -149) - (top - 63);
      if (below_single >= 1 && below_single <= 63) {
        const std::uint64_t half = std::uint64_t{1} << (below_single - 1);
        std::uint64_t s = (a.significand() & ~(2 * half - 1)) | half;
        s += static_cast<std::uint64_t>(gen.below(3) - 1);
        a = Soft::fromBits(a.signExponent(), s | kIntegerBit);
      }
    }
    const float fs = static_cast<float>(a);
    const auto rule_s = rules::single(a);
#ifdef GRAF_X87_EXTENDED
    const Native x = native(a);
    const float fn = static_cast<float>(x);
    if (!same(fs, fn)) mismatches.add("to single", a, double{fs}, double{fn});
    const auto rule_n = rules::single(x);
    if (rule_n.error != rule_s.error || !same(rule_n.value, rule_s.value)) {
      mismatches.add("store", a, double{rule_s.value}, static_cast<double>(rule_s.error));
    }
    errors += rule_n.error != 0;
    subnormal += std::fpclassify(fn) == FP_SUBNORMAL;
    if (std::isfinite(fn) && fn != x) {
      const float other = std::nextafter(fn, x > fn ? INFINITY : -INFINITY);
      ties += x - fn == other - x;
    }
#else
    const float fn = fs;
    const auto& rule_n = rule_s;
#endif
    if (i < kDigestCases) {
      digest.add(bitsOf(fn));
      digest.add(bitsOf(rule_n.value));
      digest.add(static_cast<std::uint64_t>(rule_n.error));
    }
  }
  report("store to single, conversion and rule", cases, 2 * cases,
         std::to_string(ties) + " ties, " + std::to_string(subnormal) + " subnormal singles, " +
             std::to_string(errors) + " overflows (error 6)");
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0x66C0CB93CCD615AE);
#ifdef GRAF_X87_EXTENDED
  if (cases >= 1000) {
    EXPECT_GT(ties, 0u);
  }
#endif
}

TEST(SoftExtended, IntegerConversionsAndFloorMatchTheX87Unit) {
  Operands gen(6);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  [[maybe_unused]] std::uint64_t ties = 0, errors = 0;
  for (std::uint64_t i = 0; i < cases; ++i) {
    Soft a;
    if (gen.below(8) == 0) {
      a = gen.any();
    } else {
      // Whole numbers around the 16- and 32-bit limits and elsewhere, plus a fraction; the
      // sums are the software type's, which the other tests hold to the x87 unit's.
      static constexpr double kEdges[] = {0, 32767, -32768, 2147483647.0, -2147483648.0};
      Soft whole;
      if (gen.below(2) != 0) {
        const double edge = kEdges[gen.below(5)];
        whole = Soft(edge) + (gen.below(9) - 4);
      } else {
        const auto bits = static_cast<std::int64_t>(gen.bits());
        whole = static_cast<double>(bits >> (gen.below(2) != 0 ? 47 : 30));
      }
      Soft fraction = 0;
      switch (gen.below(4)) {
        case 0:
          fraction = 0.5;
          break;
        case 1: {
          const int sign = gen.below(2) != 0 ? 1 : -1;
          fraction = Soft(0.5) + sign * Soft(std::ldexp(1.0, -2 - gen.below(62)));
          break;
        }
        case 2:
          fraction = std::ldexp(static_cast<double>(gen.bits() >> 11), -53);
          break;
        default:
          break;
      }
      a = gen.below(2) != 0 ? whole + fraction : whole - fraction;
    }
    const auto s16 = rules::nearestInt<std::int16_t>(a);
    const auto s32 = rules::nearestInt<std::int32_t>(a);
    const Soft fs = floor(a);
#ifdef GRAF_X87_EXTENDED
    const Native x = native(a);
    const auto n16 = rules::nearestInt<std::int16_t>(x);
    const auto n32 = rules::nearestInt<std::int32_t>(x);
    const Native fn = std::floor(x);
    if (n16.error != s16.error || n16.value != s16.value) {
      mismatches.add("toInt16", a, double(s16.value), double(n16.value));
    }
    if (n32.error != s32.error || n32.value != s32.value) {
      mismatches.add("toInt32", a, double(s32.value), double(n32.value));
    }
    if (!same(fs, fn)) mismatches.add("floor", a, fs);
    ties += std::isfinite(x) && x - std::floor(x) == 0.5L;
    errors += (n16.error != 0) + (n32.error != 0);
    const Soft floor_bits = soft(fn);
#else
    const auto& n16 = s16;
    const auto& n32 = s32;
    const Soft floor_bits = fs;
#endif
    if (i < kDigestCases) {
      digest.add(static_cast<std::uint64_t>(n16.value) << 32 |
                 static_cast<std::uint64_t>(n16.error));
      digest.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(n32.value)) << 32 |
                 static_cast<std::uint64_t>(n32.error));
      digest.add(floor_bits);
    }
  }
  report("toInt16, toInt32 and floor", cases, 3 * cases,
         std::to_string(ties) + " halves, " + std::to_string(errors) + " out of range (error 6)");
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0xB5081E863884E0CF);
#ifdef GRAF_X87_EXTENDED
  if (cases >= 1000) {
    EXPECT_GT(ties, 0u);
  }
#endif
}

TEST(SoftExtended, ConversionsFromAndToTheProgramsTypesMatchTheX87Unit) {
  Operands gen(7);
  Mismatches mismatches;
  Digest digest;
  const std::uint64_t cases = caseCount();
  for (std::uint64_t i = 0; i < cases; ++i) {
    const std::uint64_t r = gen.bits();
    const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(r));
    const auto d = std::bit_cast<double>(r);
    const auto k = static_cast<int>(static_cast<std::int32_t>(r >> gen.below(32)));
    const Soft a = gen.any();
    const Soft sf(f), sd(d), sk(k);
    const double ds = static_cast<double>(a);
#ifdef GRAF_X87_EXTENDED
    if (!same(sf, static_cast<Native>(f))) mismatches.add("from single", double{f});
    if (!same(sd, static_cast<Native>(d))) mismatches.add("from double", d);
    if (!same(sk, static_cast<Native>(k))) mismatches.add("from int", double(k));
    const double dn = static_cast<double>(native(a));
    if (!same(ds, dn)) mismatches.add("to double", a);
    const Soft nf = soft(f), nd = soft(d), nk = soft(k);
#else
    const Soft nf = sf, nd = sd, nk = sk;
    const double dn = ds;
#endif
    if (i < kDigestCases) {
      digest.add(nf);
      digest.add(nd);
      digest.add(nk);
      digest.add(bitsOf(dn));
    }
  }
  report("from single, double and int, and to double", cases, 4 * cases);
  EXPECT_EQ(mismatches.count(), 0);
  digest.check(cases, 0x51BAFBCFC1F38E72);
}

}  // namespace
}  // namespace graf::console
