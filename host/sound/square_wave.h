#pragma once

// The tone generator's square wave, rendered band-limited: every edge is a windowed-sinc
// step placed at its exact time, so the harmonics above half the sample rate do not fold
// back as inharmonic whistles. Output lags the edges by kLatencySamples.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace graf::host {

class SquareWave {
 public:
  static constexpr int kHalfWidthSamples = 20;  // the step's reach on either side
  static constexpr int kLatencySamples = kHalfWidthSamples;
  static constexpr float kDefaultAmplitude = 0.3f;

  explicit SquareWave(std::uint32_t sample_rate_hz, float amplitude = kDefaultAmplitude);

  // From the next sample on: a square of 1,193,180 / divisor Hz starting high, or silence
  // for 0. The same divisor again changes nothing, so a tone goes on without a seam.
  void setDivisor(std::uint32_t divisor);
  void render(float* out, std::size_t count);

  std::uint32_t sampleRateHz() const { return sample_rate_hz_; }

 private:
  static constexpr int kTaps = 2 * kHalfWidthSamples;
  static constexpr int kPhases = 512;
  static constexpr std::size_t kRingSize = 64;
  static_assert(kRingSize >= kTaps + 1 && (kRingSize & (kRingSize - 1)) == 0);

  // Adds a jump of `jump` at time n_ - 1 + (to_edge / kSampleUnits).
  void applyJump(float jump, std::int64_t to_edge);

  std::uint32_t sample_rate_hz_;
  float amplitude_;
  // Time in units of 1 / (2 * 1,193,180 * rate) s: a sample and a half period are whole.
  std::int64_t sample_units_;
  std::int64_t half_period_units_ = 0;
  std::int64_t to_edge_;  // from the previous sample's time to the next edge
  std::uint32_t divisor_ = 0;
  float level_ = 0.0f;
  std::uint64_t n_ = 0;  // the next sample to generate
  std::array<float, kRingSize> ring_{};
  // Residual of the band-limited step against the plain one, phase by phase.
  std::vector<std::array<float, kTaps>> table_;
};

}  // namespace graf::host
