#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/numbers/number_reading.h"
#include "console/numbers/number_text.h"
#include "system_facts.h"

namespace graf::console {
namespace {

// Whether the exact value of x has at most 7 significant decimal digits. With x = m * 2^q
// and m odd: for q < 0 its digits are those of m * 5^-q; for q >= 0 it is an integer
// whose trailing zeros pair the factors 2 of 2^q with the factors 5 of m.
bool hasAtMostSevenDigits(float x) {
  constexpr std::uint64_t kLimit = 10'000'000;
  int q = 0;
  const float fraction = std::frexp(std::fabs(x), &q);
  auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  q -= 24;
  if (m == 0) return true;
  while (m % 2 == 0) {
    m /= 2;
    ++q;
  }
  if (q < 0) {
    for (int i = 0; i < -q; ++i) {
      m *= 5;
      if (m >= kLimit) return false;
    }
    return m < kLimit;
  }
  while (q > 0 && m % 5 == 0) {
    m /= 5;
    --q;
  }
  if (q > 24) return false;
  return (m << q) < kLimit;
}

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The significant digits of a number text: no sign, point, exponent or outer zeros.
std::string digitsOf(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('E'))) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  return digits.substr(0, digits.find_last_not_of('0') + 1);
}

// Where the singles are spaced wider than the 7-digit texts just below a power of ten
// (1E+28, and 1E-38 among the denormals), that power of ten reads as the single below it,
// whose text is 9.999999 of the decade below.
bool settlesBelowPowerOfTen(const std::string& text, const std::string& again) {
  return digitsOf(text) == "1" && digitsOf(again) == "9999999";
}

// What went wrong for x, or nothing. `exact` asks for x itself back, not only its text.
std::optional<std::string> roundTripFault(float x, bool exact) {
  const std::string text = NumberToText(x);
  const NumberRead read = TextToNumber(text);
  bool ok = read.end == text.size() && text.size() >= 2 && text.size() <= 13 && text.back() != ' ';
  // The same value certainly gives the same text; only another value needs writing again.
  std::string again = text;
  if (exact) {
    ok = ok && sameBits(read.value, x == 0 ? 0.0f : x);
  } else {
    again = NumberToText(read.value);
    ok = ok && (again == text ||
                (settlesBelowPowerOfTen(text, again) && std::fabs(read.value) < std::fabs(x)));
  }
  if (ok) return std::nullopt;
  std::ostringstream fault;
  fault << std::hexfloat << x << ": \"" << text << "\" reads back as " << read.value << " (end "
        << read.end << "), \"" << again << '"';
  return fault.str();
}

// Runs `check(i)` for i in [0, count) on every core, since the sweeps also run in the
// sanitizer build; gives the first few faults found. The first share runs on the calling
// thread, so a build without threads (WebAssembly under node) sweeps on it alone.
// GRAF_PROPERTY_CASES caps the cases: an odd step through the whole range then leaves
// about that many, for a build that sweeps slowly (sanitizers, Wine).
template <typename Check>
std::vector<std::string> sweep(std::uint64_t count, Check check) {
  std::uint64_t step = 1;
  if (const char* cases = std::getenv("GRAF_PROPERTY_CASES")) {
    const std::uint64_t limit = std::max<std::uint64_t>(1, std::strtoull(cases, nullptr, 10));
    if (limit < count) step = (count / limit) | 1;
  }
  const unsigned workers =
      testing::kNumbersFormatInParallel ? std::max(1u, std::thread::hardware_concurrency()) : 1;
  std::vector<std::vector<std::string>> faults(workers);
  auto share = [&](unsigned w) {
    for (std::uint64_t i = w * step; i < count && faults[w].size() < 5; i += workers * step) {
      check(i, faults[w]);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(share, w);
  share(0);
  for (auto& t : threads) t.join();
  std::vector<std::string> all;
  for (auto& f : faults) all.insert(all.end(), f.begin(), f.end());
  return all;
}

TEST(NumberRoundTrip, SevenDigitCriterionKnowsShortAndLongValues) {
  const struct {
    float x;
    bool short_enough;
  } cases[] = {
      {0.5f, true},       {12.5f, true},       {1234567.0f, true}, {12345678.0f, false},
      {0.1f, false},      {1e10f, true},       {0x1p-10f, true},   {0x1p-11f, false},
      {9999999.0f, true}, {10000000.0f, true}, {1e-45f, false},    {0x1p100f, false},
      {0.0f, true},       {-0.25f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(hasAtMostSevenDigits(c.x), c.short_enough) << c.x;
}

TEST(NumberRoundTrip, PowersOfTenWithAWiderSpacedSingleAboveReadAsTheSingleBelow) {
  const struct {
    float x;
    std::string text, again;
  } cases[] = {
      {0x1.027e74p+93f, " 1E+28", " 9.999999E+27"},  {0x1.027e7ap+93f, " 1E+28", " 9.999999E+27"},
      {-0x1.027e76p+93f, "-1E+28", "-9.999999E+27"}, {0x1.b38fbcp-127f, " 1E-38", " 9.999999E-39"},
      {0x1.b38fc8p-127f, " 1E-38", " 9.999999E-39"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToText(c.x), c.text);
    EXPECT_EQ(NumberToText(TextToNumber(c.text).value), c.again);
  }
}

// Bit patterns at a fixed odd stride reach every exponent, both signs and the denormals;
// the stride leaves a little over ten million finite singles.
TEST(NumberRoundTrip, TextReadsBackToAValueWithTheSameText) {
  constexpr std::uint64_t kStride = 421;
  const auto faults = sweep((std::uint64_t{1} << 32) / kStride + 1, [](std::uint64_t i, auto& out) {
    const auto x = std::bit_cast<float>(static_cast<std::uint32_t>(i * kStride));
    if (!std::isfinite(x)) return;
    if (auto fault = roundTripFault(x, hasAtMostSevenDigits(x))) out.push_back(*fault);
  });
  for (const auto& f : faults) ADD_FAILURE() << f;
}

// Every single whose exact value has at most 7 significant digits is n * 10^k with n of
// at most 7 digits and no trailing zero; each reads back as itself.
TEST(NumberRoundTrip, ShortValuesReadBackExactly) {
  const auto faults = sweep(10'000'000, [](std::uint64_t i, auto& out) {
    const auto n = static_cast<std::uint32_t>(i);
    if (n == 0 || n % 10 == 0) return;
    const float sign = (n % 2 == 0) ? -1.0f : 1.0f;
    std::uint32_t odd = n;
    while (odd % 2 == 0) odd /= 2;
    // n * 10^k for k >= 0, while the odd part still fits the 24-bit significand.
    double power = 1;
    for (std::uint64_t odd_part = odd; odd_part < (1u << 24); odd_part *= 5, power *= 10) {
      if (auto fault = roundTripFault(static_cast<float>(sign * n * power), true)) {
        out.push_back(*fault);
      }
    }
    // n / 10^k for k > 0, while 5^k divides n.
    power = 10;
    for (std::uint32_t rest = n; rest % 5 == 0; rest /= 5, power *= 10) {
      if (auto fault = roundTripFault(static_cast<float>(sign * n / power), true)) {
        out.push_back(*fault);
      }
    }
  });
  for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace graf::console
