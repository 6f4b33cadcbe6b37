#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host.h"
#include "host/sound/square_wave.h"
#include "host/sound/tick_samples.h"

namespace graf::host {

// What an audio callback does: fills a buffer with the square wave, running the sink's
// tick at every tick boundary that falls inside it. No allocation, no locking.
class TickRenderer {
 public:
  explicit TickRenderer(std::uint32_t sample_rate_hz)
      : wave_(sample_rate_hz), ticks_(sample_rate_hz) {}

  // `on_tick(divisor)` sees every tick's divisor (e.g. to record it); returns ticks run.
  template <typename OnTick>
  std::uint32_t render(TickSink& sink, float* out, std::size_t count, OnTick&& on_tick) {
    std::uint32_t ticks_run = 0;
    while (count > 0) {
      if (left_in_tick_ == 0) {
        const std::uint32_t divisor = sink.onTick();
        on_tick(divisor);
        wave_.setDivisor(divisor);
        left_in_tick_ = ticks_.nextTickSamples();
        ++ticks_run;
        continue;
      }
      const std::size_t n = count < left_in_tick_ ? count : left_in_tick_;
      wave_.render(out, n);
      out += n;
      count -= n;
      left_in_tick_ -= static_cast<std::uint32_t>(n);
    }
    return ticks_run;
  }

  std::uint32_t sampleRateHz() const { return wave_.sampleRateHz(); }

 private:
  SquareWave wave_;
  TickSamples ticks_;
  std::uint32_t left_in_tick_ = 0;
};

}  // namespace graf::host
