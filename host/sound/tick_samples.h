#pragma once

#include <cstdint>

#include "host/host.h"

namespace graf::host {

// Splits the sample stream into ticks exactly: tick k ends at sample
// floor(k * 2048 * rate / 1,193,180), the remainder carried from tick to tick.
class TickSamples {
 public:
  explicit TickSamples(std::uint32_t sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}
  std::uint32_t nextTickSamples() {
    remainder_ += std::uint64_t{kTimerPeriodsPerTick} * sample_rate_hz_;
    const auto samples = static_cast<std::uint32_t>(remainder_ / kTimerClockHz);
    remainder_ %= kTimerClockHz;
    return samples;
  }
  // Most samples a tick can have at this rate.
  static std::uint32_t maxTickSamples(std::uint32_t sample_rate_hz) {
    return static_cast<std::uint32_t>(std::uint64_t{kTimerPeriodsPerTick} * sample_rate_hz /
                                      kTimerClockHz) +
           1;
  }

 private:
  std::uint32_t sample_rate_hz_;
  std::uint64_t remainder_ = 0;
};

}  // namespace graf::host
