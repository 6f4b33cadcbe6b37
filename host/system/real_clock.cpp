/*
 * Measures time from the object's construction, so that readings and deadlines share one zero.
 */
#include "host/system/real_clock.h"

#include <thread>

namespace graf::host {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

Nanos RealClock::now() {
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - start_);
}

// A deadline already past returns at once.
void RealClock::sleepUntil(Nanos deadline) {
  std::this_thread::sleep_until(start_ + deadline);
}

}  // namespace graf::host
