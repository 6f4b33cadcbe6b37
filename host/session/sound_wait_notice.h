#pragma once

// A tone output that tells someone each time the program waits for a tick of the sound:
// a key log places the flags found in such a wait by their tick.

#include <functional>

#include "host/host.h"

namespace graf::host {

class SoundWaitNotice final : public ToneOutput {
 public:
  SoundWaitNotice(ToneOutput& inner, std::function<void()> on_wait)
      : inner_(inner), on_wait_(std::move(on_wait)) {}
  void start(TickSink& sink) override { inner_.start(sink); }
  void holdTick() override { inner_.holdTick(); }
  void releaseTick() override { inner_.releaseTick(); }
  void waitTick() override {
    on_wait_();
    inner_.waitTick();
  }
  void stop() override { inner_.stop(); }

 private:
  ToneOutput& inner_;
  std::function<void()> on_wait_;
};

}  // namespace graf::host
