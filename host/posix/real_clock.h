/*
 * Implements Clock with real waiting.
 */
#pragma once

#include "host/host.h"

namespace graf::host {

class RealClock final : public Clock {
 public:
  RealClock();
  Nanos now() override;
  void sleepUntil(Nanos deadline) override;

 private:
  // Zero point shared by now() and sleepUntil() deadlines.
  std::chrono::steady_clock::time_point start_;
};

}  // namespace graf::host
