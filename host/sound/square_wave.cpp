#include "host/sound/square_wave.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "host/host.h"

namespace graf::host {
namespace {

// The step's low-pass: cut-off as a fraction of the sample rate, and the Kaiser window's
// beta. Together with kHalfWidthSamples they keep every folded harmonic of the tune's
// tones more than 50 dB under the fundamental at 44.1 and 48 kHz.
constexpr double kCutoff = 0.44;
constexpr double kKaiserBeta = 7.0;
constexpr int kGridPerPhase = 8;

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max() / 4;

double besselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

double impulse(double y, double half_width) {
  const double r = y / half_width;
  if (r <= -1.0 || r >= 1.0) return 0.0;
  const double window = besselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / besselI0(kKaiserBeta);
  const double z = 2.0 * kCutoff * y;
  const double sinc = z == 0.0 ? 1.0 : std::sin(std::numbers::pi * z) / (std::numbers::pi * z);
  return 2.0 * kCutoff * sinc * window;
}

}  // namespace

SquareWave::SquareWave(std::uint32_t sample_rate_hz, float amplitude)
    : sample_rate_hz_(sample_rate_hz),
      amplitude_(amplitude),
      sample_units_(2 * std::int64_t{kTimerClockHz}),
      to_edge_(kNever),
      table_(kPhases + 1) {
  // The band-limited step B(x) on a fine grid over [-H, H], by the midpoint rule.
  constexpr int kH = kHalfWidthSamples;
  const int cells = kTaps * kPhases * kGridPerPhase;
  const double cell = 1.0 / (kPhases * kGridPerPhase);
  std::vector<double> step(static_cast<std::size_t>(cells) + 1, 0.0);
  for (int j = 0; j < cells; ++j) {
    step[j + 1] = step[j] + impulse(-kH + (j + 0.5) * cell, kH) * cell;
  }
  const double total = step.back();
  for (int ph = 0; ph <= kPhases; ++ph) {
    for (int i = 0; i < kTaps; ++i) {
      const double b = step[static_cast<std::size_t>((i * kPhases + ph) * kGridPerPhase)] / total;
      // Row kH - 1 ends just before the edge, row kH starts on it.
      table_[ph][i] = static_cast<float>(b - (i >= kH ? 1.0 : 0.0));
    }
  }
}

void SquareWave::setDivisor(std::uint32_t divisor) {
  if (divisor == divisor_) return;
  divisor_ = divisor;
  const float target = divisor == 0 ? 0.0f : amplitude_;
  // The change falls exactly on the next sample's time.
  if (target != level_) applyJump(target - level_, sample_units_);
  level_ = target;
  if (divisor == 0) {
    half_period_units_ = 0;
    to_edge_ = kNever;
  } else {
    half_period_units_ = std::int64_t{divisor} * sample_rate_hz_;
    to_edge_ = sample_units_ + half_period_units_;
  }
}

void SquareWave::applyJump(float jump, std::int64_t to_edge) {
  // The jump at n_ - 1 + f reaches samples n_ - H .. n_ + H - 1; their residuals sit in
  // the table at phase (1 - f) * kPhases.
  const std::int64_t scaled = (sample_units_ - to_edge) * kPhases;
  const auto base = static_cast<std::size_t>(scaled / sample_units_);
  const float w = static_cast<float>(scaled % sample_units_) / static_cast<float>(sample_units_);
  const std::array<float, kTaps>& lo = table_[base];
  const std::array<float, kTaps>& hi = table_[base + (base < kPhases ? 1 : 0)];
  const std::uint64_t first = n_ - kHalfWidthSamples;
  for (int i = 0; i < kTaps; ++i) {
    ring_[(first + i) & (kRingSize - 1)] += jump * (lo[i] + w * (hi[i] - lo[i]));
  }
}

void SquareWave::render(float* out, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    while (to_edge_ <= sample_units_) {
      const float next = level_ > 0.0f ? -amplitude_ : amplitude_;
      applyJump(next - level_, to_edge_);
      level_ = next;
      to_edge_ += half_period_units_;
    }
    to_edge_ -= sample_units_;
    ring_[n_ & (kRingSize - 1)] += level_;
    float& done = ring_[(n_ - kHalfWidthSamples) & (kRingSize - 1)];
    out[k] = done;
    done = 0.0f;
    ++n_;
  }
}

}  // namespace graf::host
