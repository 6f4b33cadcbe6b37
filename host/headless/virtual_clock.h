#pragma once

#include <cstdint>
#include <functional>

#include "host/host.h"

namespace graf::host {

// Headless time: it stands still while the program works and jumps ahead when the
// program waits, running every tick that falls due on the way. Tests are fast and exact.
class VirtualClock final : public Clock {
 public:
  Nanos now() override { return now_; }
  void sleepUntil(Nanos deadline) override { advanceTo(deadline); }

  // Moves time forward to `t` (never back), calling the tick handler once for every tick
  // boundary passed, at that boundary's time.
  void advanceTo(Nanos t);
  // Moves time to the next tick boundary, running that tick.
  void advanceOneTick();
  // Ticks run so far; tick k falls at tickTime(k).
  std::uint64_t ticks() const { return ticks_; }

  void setTickHandler(std::function<void()> on_tick) { on_tick_ = std::move(on_tick); }

 private:
  Nanos now_{0};
  std::uint64_t ticks_ = 0;  // ticks already run; the next one is tick ticks_ + 1
  std::function<void()> on_tick_;
};

}  // namespace graf::host
