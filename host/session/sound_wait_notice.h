#pragma once

// A tone output that tells someone each time the program waits for a tick of the sound
// (a key log places the flags found in such a wait by their tick) and when it stops the
// sound for good (where its end begins).

#include <functional>

#include "host/host.h"

namespace graf::host {

class SoundWaitNotice final : public ToneOutput {
 public:
  SoundWaitNotice(ToneOutput& inner, std::function<void()> on_wait, std::function<void()> on_stop)
      : inner_(inner), on_wait_(std::move(on_wait)), on_stop_(std::move(on_stop)) {}
  void start(TickSink& sink) override { inner_.start(sink); }
  void holdTick() override { inner_.holdTick(); }
  void releaseTick() override { inner_.releaseTick(); }
  void waitTick() override {
    on_wait_();
    inner_.waitTick();
  }
  void stop() override {
    if (!stopped_) on_stop_();
    stopped_ = true;
    inner_.stop();
  }

 private:
  ToneOutput& inner_;
  std::function<void()> on_wait_;
  std::function<void()> on_stop_;
  bool stopped_ = false;
};

}  // namespace graf::host
