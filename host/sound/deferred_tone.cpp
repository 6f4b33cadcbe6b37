#include "host/sound/deferred_tone.h"

#include <utility>

namespace graf::host {

DeferredTone::DeferredTone(std::function<std::unique_ptr<ToneOutput>()> open)
    : open_(std::move(open)) {}

DeferredTone::~DeferredTone() {
  stop();
}

ToneOutput& DeferredTone::opened_output() {
  if (!inner_) {
    inner_ = open_();
    if (sink_ != nullptr && !stopped_) inner_->start(*sink_);
  }
  return *inner_;
}

void DeferredTone::start(TickSink& sink) {
  sink_ = &sink;
  if (inner_ && !stopped_) inner_->start(sink);
}

void DeferredTone::holdTick() {
  if (inner_) return inner_->holdTick();
  ++holds_before_open_;
}

void DeferredTone::releaseTick() {
  if (holds_before_open_ == 0) return inner_->releaseTick();
  --holds_before_open_;
  // What was just queued needs the tick from now on.
  if (holds_before_open_ == 0 && !stopped_ && sink_ != nullptr && sink_->sounding()) {
    opened_output();
  }
}

void DeferredTone::waitTick() {
  if (stopped_ && !inner_) return;  // no tick will ever run: nothing to wait for
  opened_output().waitTick();
}

void DeferredTone::stop() {
  stopped_ = true;
  if (inner_) inner_->stop();
}

}  // namespace graf::host
