#include "console/numbers/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace graf::console {

namespace {

constexpr int kShownDigits = 7;

// The magnitude as a string of at most 7 significant digits without trailing zeros and the
// power of ten of its first digit.
struct Digits {
  char digit[kShownDigits];
  int count;
  int lead_exponent;
};

// Two steps on purpose: 16 significant digits first, then the 8th of those alone decides
// the 7th, so ...49999999999 and ...5 round alike.
Digits significantDigits(double magnitude) {
  // The C library's %e is correctly rounded on every platform we build for, including the
  // browser's, whose C++ library has no floating-point to_chars.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.15e", magnitude);
  // The form is d.ddddddddddddddde[+-]xx: sixteen digits around the point (whatever the
  // point's character), then the exponent.
  char sixteen[16];
  sixteen[0] = scientific[0];
  for (int i = 1; i < 16; ++i) sixteen[i] = scientific[i + 1];
  int lead_exponent = std::atoi(scientific + 18);

  Digits result{};
  for (int i = 0; i < kShownDigits; ++i) result.digit[i] = sixteen[i];
  if (sixteen[kShownDigits] >= '5') {
    int i = kShownDigits - 1;
    while (i >= 0 && result.digit[i] == '9') result.digit[i--] = '0';
    if (i >= 0) {
      ++result.digit[i];
    } else {
      result.digit[0] = '1';  // 9999999 carried over: 1000000, one power higher
      ++lead_exponent;
    }
  }
  result.count = kShownDigits;
  while (result.count > 1 && result.digit[result.count - 1] == '0') --result.count;
  result.lead_exponent = lead_exponent;
  return result;
}

}  // namespace

std::string NumberToText(float value) {
  std::string text(1, value < 0 ? '-' : ' ');
  if (value == 0) return text + '0';

  const Digits d = significantDigits(std::fabs(static_cast<double>(value)));
  const int n = d.count;
  const int p = d.lead_exponent + 1;  // digits before the point
  const int e = p - n;                // power of ten of the last digit

  if (e < -kShownDigits || p > kShownDigits) {
    text += d.digit[0];
    if (n > 1) {
      text += '.';
      text.append(d.digit + 1, n - 1);
    }
    const int x = p - 1;
    text += 'E';
    text += x < 0 ? '-' : '+';
    text += static_cast<char>('0' + std::abs(x) / 10);
    text += static_cast<char>('0' + std::abs(x) % 10);
  } else if (p <= 0) {
    text += '.';
    text.append(-p, '0');
    text.append(d.digit, n);
  } else if (p < n) {
    text.append(d.digit, p);
    text += '.';
    text.append(d.digit + p, n - p);
  } else {
    text.append(d.digit, n);
    text.append(p - n, '0');
  }
  return text;
}

}  // namespace graf::console
