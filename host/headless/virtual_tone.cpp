#include "host/headless/virtual_tone.h"

namespace graf::host {

void VirtualTone::start(TickSink& sink) {
  sink_ = &sink;
  clock_.setTickHandler([this] { onTick(); });
}

void VirtualTone::stop() {
  if (sink_ == nullptr) return;
  sink_ = nullptr;
  clock_.setTickHandler(nullptr);
}

void VirtualTone::onTick() {
  if (holds_ != 0) ticked_while_held_ = true;
  const std::uint32_t divisor = sink_->onTick();
  if (recorder_ != nullptr) recorder_->tick(divisor);
  if (!segments_.empty() && segments_.back().divisor == divisor) {
    ++segments_.back().ticks;
  } else {
    // Without a history only the segment now sounding is kept, so a long run stays small.
    if (!keep_history_) segments_.clear();
    segments_.push_back(Segment{divisor, clock_.ticks(), 1});
  }
}

std::vector<VirtualTone::Segment> VirtualTone::tones() const {
  std::vector<Segment> out;
  for (const Segment& s : segments_) {
    if (s.divisor != 0) out.push_back(s);
  }
  return out;
}

}  // namespace graf::host
