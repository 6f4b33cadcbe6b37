/*
 * Measures the two conversions between single-precision numbers and text, one call per timed pass.
 * A fixed spread of bit patterns supplies the numbers, and their printed forms become the input of
 * the reading benchmark. Inputs are built before timing starts, and each loop goes round its list.
 */
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/numbers/number_reading.h"
#include "console/numbers/number_text.h"

namespace {

using graf::console::NumberToText;
using graf::console::TextToNumber;

// Singles spread over the whole range, the same every run.
std::vector<float> spreadSingles() {
  std::vector<float> values;
  // The 64-bit counter can pass 0xFFFFFFFF and end the loop; a 32-bit one would wrap round for
  // ever. The step visits 4,295 patterns.
  for (std::uint64_t bits = 0; bits <= 0xFFFF'FFFFu; bits += 1'000'003) {
    const auto x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    // Patterns with all exponent bits set are infinities or NaNs, so they are left out.
    if (std::isfinite(x)) values.push_back(x);
  }
  return values;
}

void BM_NumberToText(benchmark::State& state) {
  const std::vector<float> values = spreadSingles();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberToText(values[i]));
    if (++i == values.size()) i = 0;
  }
}
BENCHMARK(BM_NumberToText);

void BM_TextToNumber(benchmark::State& state) {
  std::vector<std::string> texts;
  for (float x : spreadSingles()) texts.push_back(NumberToText(x));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextToNumber(texts[i]));
    if (++i == texts.size()) i = 0;
  }
}
BENCHMARK(BM_TextToNumber);

// Typed answers: short integers with blanks and a suffix, and a radix form.
void BM_TextToNumberTypedAnswer(benchmark::State& state) {
  const std::string texts[] = {" 12 34", "3", "-250.75", "&HFFFF", "40000&", "1.5E+3"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextToNumber(texts[i]));
    if (++i == std::size(texts)) i = 0;
  }
}
BENCHMARK(BM_TextToNumberTypedAnswer);

}  // namespace
