/*
 * Measures recorded sound in two independent ways. One splits the samples into tones by level,
 * takes each pitch from the zero crossings and places the ends between samples; the other windows
 * a block, transforms it and compares the strongest stray component with the fundamental. Both
 * work with levels relative to the recording itself, so the scale of the samples does not matter,
 * and readWav can supply the input for either.
 */
#include "support/tone_analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace graf::testing {
namespace {

// Inactive runs inside a tone are its zero crossings, a sample or two; silence is longer.
constexpr std::size_t kSilenceSamples = 8;

// Works in place and needs a power-of-two length, which worstNonHarmonicDb ensures with bit_floor.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // j counts in bit-reversed order beside i: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping
  // only when i < j handles a pair once; a second swap would undo it.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// A cycle has two crossings, so five crossings spread over 100 samples at 48000 Hz give 4 / 200 *
// 48000 = 960 Hz.
double frequencyOf(std::span<const float> tone, std::uint32_t rate_hz) {
  double first = -1.0, last = -1.0;
  std::size_t crossings = 0;
  for (std::size_t i = 1; i < tone.size(); ++i) {
    const float a = tone[i - 1], b = tone[i];
    if ((a < 0.0f) == (b < 0.0f)) continue;
    // The signs differ here, so a - b is not zero; a = 0.25 and b = -0.75 put the crossing a
    // quarter sample after i - 1.
    const double t = static_cast<double>(i - 1) + a / static_cast<double>(a - b);
    if (first < 0.0) first = t;
    last = t;
    ++crossings;
  }
  if (crossings < 2) return 0.0;
  return static_cast<double>(crossings - 1) / (2.0 * (last - first)) * rate_hz;
}

}  // namespace

std::vector<MeasuredTone> measureTones(std::span<const float> samples, std::uint32_t rate_hz) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // The band-limited edges overshoot by about 9 %.
  const float threshold = 0.5f * peak / 1.09f;
  std::vector<MeasuredTone> tones;
  std::size_t i = 0;
  while (i < samples.size()) {
    // In a silent recording the threshold is 0 and every sample would reach it, hence the separate
    // test of the peak.
    if (peak == 0.0f || std::fabs(samples[i]) < threshold) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::size_t last_active = i;
    // Up to seven samples below the threshold are bridged as a crossing; eight in a row end the
    // tone.
    for (; i < samples.size() && i - last_active <= kSilenceSamples; ++i) {
      if (std::fabs(samples[i]) >= threshold) last_active = i;
    }
    const std::size_t length = last_active + 1 - start;
    const std::span<const float> tone = samples.subspan(start, length);
    tones.push_back({0.0, 0.0, frequencyOf(tone, rate_hz)});
    // The tone's level: the median magnitude of its middle half, away from the ends.
    std::vector<float> middle;
    for (std::size_t k = length / 4; k < length - length / 4; ++k) {
      middle.push_back(std::fabs(tone[k]));
    }
    std::nth_element(middle.begin(), middle.begin() + middle.size() / 2, middle.end());
    const double half = 0.5 * middle[middle.size() / 2];
    const auto level = [&](std::size_t k) {
      return k < samples.size() ? std::fabs(static_cast<double>(samples[k])) : 0.0;
    };
    // The search for each end begins up to two samples outside the tone and walks inward to half
    // level.
    std::size_t first = start > 2 ? start - 2 : 0;
    while (level(first) < half) ++first;
    std::size_t last = last_active + 2;
    while (level(last) < half) --last;
    const double before = first > 0 ? level(first - 1) : 0.0;
    // With half = 0.5, a level of 0.8 at sample 100 and 0.2 before it, the start is 100 - 0.3 /
    // 0.6 = 99.5.
    const double begin_at =
        static_cast<double>(first) - (level(first) - half) / (level(first) - before);
    const double end_at =
        static_cast<double>(last) + (level(last) - half) / (level(last) - level(last + 1));
    tones.back().start_sample = begin_at;
    tones.back().length_samples = end_at - begin_at;
    i = last_active + 1;
  }
  return tones;
}

double worstNonHarmonicDb(std::span<const float> samples, std::uint32_t rate_hz,
                          double fundamental_hz) {
  // The transform takes the largest power of two that fits, centred: 48000 samples give n = 32768
  // and offset 7616.
  const std::size_t n = std::bit_floor(samples.size());
  const std::size_t offset = (samples.size() - n) / 2;
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    const double w =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    a[i] = samples[offset + i] * w;
  }
  fft(a);
  const double bin_hz = static_cast<double>(rate_hz) / static_cast<double>(n);
  // The window's main lobe is 4 bins wide on either side; leave a little more.
  const double near_bins = 6.0;
  double fundamental = 0.0, worst = 0.0;
  for (std::size_t k = 0; k <= n / 2; ++k) {
    const double f = static_cast<double>(k) * bin_hz;
    const double magnitude = std::abs(a[k]);
    // The nearest odd multiple: f at 4.2 times the fundamental gives m = 5, at 3.8 times m = 3. At
    // zero frequency m is -1, so a constant offset counts as stray, as even harmonics do.
    const double m = std::round((f / fundamental_hz - 1.0) / 2.0) * 2.0 + 1.0;  // odd
    const bool near_harmonic = m >= 1.0 && std::fabs(f - m * fundamental_hz) <= near_bins * bin_hz;
    if (std::fabs(f - fundamental_hz) <= near_bins * bin_hz) {
      fundamental = std::max(fundamental, magnitude);
    } else if (!near_harmonic) {
      worst = std::max(worst, magnitude);
    }
  }
  return 20.0 * std::log10(std::max(worst, 1e-300) / fundamental);
}

std::vector<float> readWav(const char* path, std::uint32_t* rate_hz) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return {};
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  std::fclose(file);
  std::size_t data = 0, size = bytes.size();
  if (bytes.size() >= 44 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    // Raw samples carry no rate, so for them the caller's value stays untouched.
    if (rate_hz != nullptr) {
      *rate_hz = bytes[24] | bytes[25] << 8 | bytes[26] << 16 | std::uint32_t{bytes[27]} << 24;
    }
    data = 44;
    size = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | std::size_t{bytes[43]} << 24;
    // A header that claims more data than was read must not lead past the end of the buffer.
    size = std::min(size, bytes.size() - data);
  }
  std::vector<float> samples(size / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto v = static_cast<std::int16_t>(bytes[data + 2 * i] | bytes[data + 2 * i + 1] << 8);
    samples[i] = static_cast<float>(v) / 32767.0f;
  }
  return samples;
}

}  // namespace graf::testing
