#include "console/numbers/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "console/errors/errors.h"
#include "fast_float/fast_float.h"

namespace graf::console {

namespace {

constexpr int kSignificantDigits = 18;

// From here upward a double rounds beyond the largest single.
constexpr double kSingleOverflow = 0x1p128 - 0x1p103;

// Decades beyond these cannot come near the double range; deciding them here keeps a huge
// written exponent from reaching the converter at all.
constexpr long long kBeyondDoubleDecade = 310;
constexpr long long kBelowDoubleDecade = -330;
constexpr long long kExponentCap = 1'000'000;

// What the number itself amounts to, before its suffix is looked at.
struct Scanned {
  float value = 0;
  double exact = 0;  // precise enough to test the integer ranges of the suffixes
  bool integer_form = true;
  std::size_t number_end = 0;  // after the last character that belongs to the number
  std::size_t suffix_at = 0;   // where a type suffix would stand
};

// Blanks between numbers and after a field.
bool isOuterBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Blanks inside a decimal number also include the carriage return.
bool isInnerBlank(char c) {
  return isOuterBlank(c) || c == '\r';
}

bool isDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int radixDigit(char c, int radix) {
  int digit = -1;
  if (isDecimalDigit(c)) {
    digit = c - '0';
  } else if (upper(c) >= 'A' && upper(c) <= 'F') {
    digit = upper(c) - 'A' + 10;
  }
  return digit < radix ? digit : -1;
}

std::size_t skipOuterBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && isOuterBlank(text[i])) ++i;
  return i;
}

// `at` is the ampersand. Nothing when the number overflows.
std::optional<Scanned> scanRadix(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  int radix = 8;
  if (i < text.size() && upper(text[i]) == 'H') {
    radix = 16;
    ++i;
  } else if (i < text.size() && upper(text[i]) == 'O') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint64_t pattern = 0;
  for (int digit; i < text.size() && (digit = radixDigit(text[i], radix)) >= 0; ++i) {
    pattern = pattern * radix + digit;
    // A pattern wider than 32 bits has no reading; it is refused rather than cut.
    if (pattern > 0xFFFF'FFFFu) return std::nullopt;
  }
  const auto bits = static_cast<std::uint32_t>(pattern);
  std::int64_t reading = (bits >> 16) == 0 ? static_cast<std::int16_t>(bits & 0xFFFFu)
                                           : static_cast<std::int32_t>(bits);
  if (negative) reading = -reading;

  Scanned scanned;
  scanned.value = static_cast<float>(reading);
  scanned.exact = static_cast<double>(reading);
  scanned.number_end = i;
  scanned.suffix_at = i;
  return scanned;
}

// At most 18 significant digits, no leading zero.
struct Significand {
  char digit[kSignificantDigits];
  int count = 0;
};

// The digits times ten to `power`, converted to double precision first, as the single is
// rounded from that double. Nothing when it overflows the double.
std::optional<double> decimalMagnitude(const Significand& significant, long long power) {
  if (significant.count == 0) return 0;
  const long long decade = significant.count + power;
  if (decade > kBeyondDoubleDecade) return std::nullopt;
  if (decade < kBelowDoubleDecade) return 0;

  char text[kSignificantDigits + 8];
  char* out = std::copy_n(significant.digit, significant.count, text);
  *out++ = 'e';
  out = std::to_chars(out, text + sizeof text, power).ptr;
  double magnitude = 0;
  // fast_float rounds correctly, as the standard from_chars does where the C++ library has
  // it for floating point, and knows no locale. Beyond the double range it gives infinity
  // (overflow to the caller) or zero.
  fast_float::from_chars(text, out, magnitude);
  return magnitude;
}

// Nothing when the number overflows.
std::optional<Scanned> scanDecimal(std::string_view text, std::size_t i) {
  Scanned scanned;
  auto skipInner = [&] {
    while (i < text.size() && isInnerBlank(text[i])) ++i;
  };
  std::size_t last = i;
  bool negative = false;
  skipInner();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    last = ++i;
  }

  Significand significant;
  long long power = 0;  // of ten, applied to `significant`
  bool seen_point = false;
  for (;;) {
    skipInner();
    if (i >= text.size()) break;
    const char c = text[i];
    if (isDecimalDigit(c)) {
      if (significant.count == 0 && c == '0') {
        if (seen_point) --power;
      } else if (significant.count < kSignificantDigits) {
        significant.digit[significant.count++] = c;
        if (seen_point) --power;
      } else if (!seen_point) {
        ++power;  // dropped, but it still counts for the magnitude
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      scanned.integer_form = false;
    } else {
      break;
    }
    last = ++i;
  }

  if (i < text.size() && (upper(text[i]) == 'E' || upper(text[i]) == 'D')) {
    scanned.integer_form = false;
    last = ++i;
    skipInner();
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      last = ++i;
    }
    long long exponent = 0;
    for (;;) {
      skipInner();
      if (i >= text.size() || !isDecimalDigit(text[i])) break;
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
      last = ++i;
    }
    power += exponent_negative ? -exponent : exponent;
  }

  const std::optional<double> magnitude = decimalMagnitude(significant, power);
  if (!magnitude || !(*magnitude < kSingleOverflow)) return std::nullopt;
  // The double keeps integers of the suffix ranges exact where the single may not
  // (2147483647 is a single 2147483648).
  scanned.exact = negative ? -*magnitude : *magnitude;
  scanned.value = static_cast<float>(scanned.exact) + 0.0f;  // any zero reads as +0
  scanned.number_end = last;
  scanned.suffix_at = i;
  return scanned;
}

bool fitsSuffix(const Scanned& scanned, char suffix) {
  switch (suffix) {
    case '%':
      return scanned.integer_form && scanned.exact >= -32768.0 && scanned.exact <= 32767.0;
    case '&':
      return scanned.integer_form && scanned.exact >= -2147483648.0 &&
             scanned.exact <= 2147483647.0;
    default:
      return true;
  }
}

}  // namespace

NumberReading readNumber(std::string_view text, std::size_t start) {
  const std::size_t i = skipOuterBlanks(text, std::min(start, text.size()));
  const std::optional<Scanned> scanned =
      (i < text.size() && text[i] == '&') ? scanRadix(text, i) : scanDecimal(text, i);
  if (!scanned) return NumberRefused{kOverflow};

  std::size_t end = scanned->number_end;
  if (scanned->suffix_at < text.size()) {
    const char suffix = text[scanned->suffix_at];
    if (suffix == '!' || suffix == '#' || suffix == '%' || suffix == '&') {
      if (!fitsSuffix(*scanned, suffix)) return NumberRefused{kTypeMismatch};
      end = scanned->suffix_at + 1;
    }
  }
  return NumberRead{scanned->value, skipOuterBlanks(text, end)};
}

NumberRead TextToNumber(std::string_view text, std::size_t start) {
  const NumberReading reading = readNumber(text, start);
  if (const auto* refused = std::get_if<NumberRefused>(&reading)) raiseError(refused->error);
  return std::get<NumberRead>(reading);
}

}  // namespace graf::console
