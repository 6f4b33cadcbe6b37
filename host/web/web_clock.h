#pragma once

#include "host/host.h"
#include "host/web/web_tone.h"

namespace graf::host {

// The page's monotonic clock. Sleeping blocks on the shared wake counter, so that the
// sound is kept fed while the program sleeps (a worker has no other thread for it).
class WebClock final : public Clock {
 public:
  explicit WebClock(WebTone& tone);
  Nanos now() override;
  void sleepUntil(Nanos deadline) override;

 private:
  WebTone& tone_;
  double start_ms_;
};

}  // namespace graf::host
