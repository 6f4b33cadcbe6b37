#pragma once

#include "host/host.h"

// The steady clock is plain C++: one implementation for every system.

namespace graf::host {

class RealClock final : public Clock {
 public:
  RealClock();
  Nanos now() override;
  void sleepUntil(Nanos deadline) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace graf::host
