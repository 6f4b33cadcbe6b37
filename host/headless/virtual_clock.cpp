#include "host/headless/virtual_clock.h"

namespace graf::host {

Nanos VirtualClock::tickTime(std::uint64_t tick) {
  // ns = tick * 2048e9 / 1,193,180 = tick * 102,400,000,000 / 59,659, rounded down; split
  // so that no product overflows 64 bits.
  constexpr std::uint64_t kNum = 102'400'000'000ull;
  constexpr std::uint64_t kDen = 59'659ull;
  static_assert(kNum * 20 == 2048ull * 1'000'000'000ull && kDen * 20 == kTimerClockHz);
  const std::uint64_t ns = tick / kDen * kNum + tick % kDen * kNum / kDen;
  return Nanos{static_cast<std::int64_t>(ns)};
}

void VirtualClock::advanceTo(Nanos t) {
  while (tickTime(ticks_ + 1) <= t) advanceOneTick();
  if (t > now_) now_ = t;
}

void VirtualClock::advanceOneTick() {
  ++ticks_;
  const Nanos at = tickTime(ticks_);
  if (at > now_) now_ = at;
  if (on_tick_) on_tick_();
}

}  // namespace graf::host
