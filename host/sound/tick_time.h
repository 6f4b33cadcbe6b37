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

// The ticks that have fallen by time `t`: the largest k with tickTime(k) <= t.
constexpr std::uint64_t tickAt(Nanos t) {
  if (t.count() <= 0) return 0;
  const auto ns = static_cast<std::uint64_t>(t.count());
  std::uint64_t tick = ns / 102'400'000'000ull * 59'659ull +
                       ns % 102'400'000'000ull * 59'659ull / 102'400'000'000ull;
  while (tickTime(tick + 1) <= t) ++tick;
  while (tick > 0 && tickTime(tick) > t) --tick;
  return tick;
}

}  // namespace graf::host
