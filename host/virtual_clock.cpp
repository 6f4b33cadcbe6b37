/*
 * Keeps a clock that counts timer ticks: advanceTo() runs each tick due by a given time, and a
 * tick moves now_ forward before calling on_tick_.
 */
#include "host/virtual_clock.h"

namespace graf::host {

Nanos VirtualClock::tickTime(std::uint64_t tick) {
  // Exact integer arithmetic: ns = tick * 2048 * 1e9 / 1,193,180, rounded down.
  const unsigned __int128 ns = static_cast<unsigned __int128>(tick) * kTimerPeriodsPerTick *
                               1'000'000'000ull / kTimerClockHz;
  return Nanos{static_cast<std::int64_t>(ns)};
}

void VirtualClock::advanceTo(Nanos t) {
  while (tickTime(ticks_ + 1) <= t) advanceOneTick();
  // Time between two ticks is kept too; an earlier t changes nothing.
  if (t > now_) now_ = t;
}

void VirtualClock::advanceOneTick() {
  ++ticks_;
  const Nanos at = tickTime(ticks_);
  if (at > now_) now_ = at;
  if (on_tick_) on_tick_();
}

}  // namespace graf::host
