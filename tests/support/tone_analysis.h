#pragma once

// Measures recorded sound the way a listener's instruments would: where each tone starts
// and stops, its pitch, and what in its spectrum is not one of its odd harmonics.

#include <cstdint>
#include <span>
#include <vector>

namespace graf::testing {

struct MeasuredTone {
  double start_sample = 0.0;  // where the envelope first crosses half the tone's level
  double length_samples = 0.0;
  double frequency_hz = 0.0;
};

// Tones separated by silence. A band-limited edge passes half its height at its exact
// time, so the ends are found there, between samples by linear interpolation.
std::vector<MeasuredTone> measureTones(std::span<const float> samples, std::uint32_t rate_hz);

// The strongest component that is not an odd harmonic of `fundamental_hz` (nor near one),
// in dB relative to the fundamental, over a Blackman-Harris window of the middle of
// `samples`.
double worstNonHarmonicDb(std::span<const float> samples, std::uint32_t rate_hz,
                          double fundamental_hz);

// Samples of a 16-bit mono PCM WAV file or of raw 16-bit samples; empty when unreadable.
std::vector<float> readWav(const char* path, std::uint32_t* rate_hz);

}  // namespace graf::testing
