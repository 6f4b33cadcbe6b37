/*
 * Moves virtual time by ticks: advanceTo runs those due up to and including t, then lands on t.
 */
#include "host/headless/virtual_clock.h"

#include "host/sound/tick_time.h"

namespace graf::host {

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
