#pragma once

#include <cstdint>

#include "host/host.h"

namespace graf::host {

// When tick k falls, counted from the first: k * 2048 / 1,193,180 s, rounded down to the
// nanosecond. Computed afresh for every tick, so that no rounding error builds up.
constexpr Nanos tickTime(std::uint64_t tick) {
  // 2048e9 / 1,193,180 = 102,400,000,000 / 59,659; split so that no product overflows.
  constexpr std::uint64_t kNum = 102'400'000'000ull;
  constexpr std::uint64_t kDen = 59'659ull;
  static_assert(kNum * 20 == std::uint64_t{kTimerPeriodsPerTick} * 1'000'000'000ull &&
                kDen * 20 == kTimerClockHz);
  return Nanos{static_cast<std::int64_t>(tick / kDen * kNum + tick % kDen * kNum / kDen)};
}

}  // namespace graf::host
