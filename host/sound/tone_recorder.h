#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/sound/square_wave.h"
#include "host/sound/tick_samples.h"

namespace graf::host {

// Turns the generator's divisor at each tick into samples on the tick grid: sample 0 is
// the start of the first tick, without the square wave's lag.
class ToneRecorder {
 public:
  using SampleSink = std::function<void(const float* samples, std::size_t count)>;
  ToneRecorder(std::uint32_t sample_rate_hz, SampleSink sink);

  void tick(std::uint32_t divisor);
  // Hands over the samples still held back by the lag, as silence follows.
  void finish();

 private:
  SquareWave wave_;
  TickSamples ticks_;
  SampleSink sink_;
  int skip_ = SquareWave::kLatencySamples;
  std::vector<float> buffer_;
};

}  // namespace graf::host
