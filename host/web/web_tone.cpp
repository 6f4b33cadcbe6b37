#include "host/web/web_tone.h"

#include <emscripten.h>

#include <algorithm>

#include "host/web/web_bridge.h"

namespace graf::host {

namespace {

// About 85 ms at 48 kHz ahead of what is heard: enough for a busy worker, little enough
// that a tone the program queues is heard at once.
constexpr int kAheadSamples = 4096;
constexpr double kTickMs = 1000.0 * kTimerPeriodsPerTick / kTimerClockHz;

}  // namespace

void WebTone::service() {
  render(false);
}

bool WebTone::render(bool one_tick) {
  if (sink_ == nullptr) return false;
  const int rate_hz = graf_web_audio_rate();
  if (rate_hz < 0) return tickByClock(one_tick);
  if (rate_hz == 0) {
    // The page starts the sound at the first gesture it sees; it must hear that the
    // program waits for it, or each would wait for the other.
    graf_web_audio_wanted(sink_->sounding() || tick_wanted_ ? 1 : 0);
    return false;
  }
  if (!renderer_) renderer_.emplace(static_cast<std::uint32_t>(rate_hz));
  const int capacity = graf_web_audio_capacity();
  bool ticked = false;
  int queued = graf_web_audio_queued();
  // One sample at a time, so that a caller waiting for a tick sees the player after every
  // single tick (a foreground tune's wait ends between two notes, not at a block's end).
  while (queued + pending_count_ < kAheadSamples && queued + pending_count_ < capacity) {
    const bool active = sink_->sounding() || tick_wanted_;
    if (active) {
      tail_samples_ = SquareWave::kLatencySamples + 1;
    } else if (tail_samples_ == 0) {
      break;
    } else {
      --tail_samples_;
    }
    const std::uint32_t ran = renderer_->render(*sink_, &pending_[pending_count_], 1, [](auto) {});
    if (++pending_count_ == static_cast<int>(pending_.size())) {
      flush();
      queued = graf_web_audio_queued();
    }
    if (ran > 0) {
      ticks_ += ran;
      tick_wanted_ = false;
      ticked = true;
      if (one_tick) break;
    }
  }
  flush();
  graf_web_audio_wanted(sink_->sounding() || tick_wanted_ ? 1 : 0);
  return ticked;
}

bool WebTone::tickByClock(bool one_tick) {
  const double now_ms = emscripten_get_now();
  if (!sink_->sounding() && !tick_wanted_) {
    next_tick_ms_ = -1;
    return false;
  }
  if (next_tick_ms_ < 0) next_tick_ms_ = now_ms;
  bool ticked = false;
  while (now_ms >= next_tick_ms_) {
    sink_->onTick();
    ++ticks_;
    tick_wanted_ = false;
    ticked = true;
    next_tick_ms_ += kTickMs;
    if (one_tick) break;
  }
  return ticked;
}

void WebTone::flush() {
  if (pending_count_ == 0) return;
  graf_web_audio_write(pending_.data(), pending_count_);
  pending_count_ = 0;
}

void WebTone::waitTick() {
  const std::uint64_t before = ticks_;
  tick_wanted_ = true;
  for (;;) {
    const int seen = graf_web_wake_count();
    render(true);
    if (ticks_ != before || sink_ == nullptr) return;
    block(seen, -1);
  }
}

void WebTone::block(int seen, double timeout_ms) {
  if (before_block_) before_block_();
  if (next_tick_ms_ >= 0 && sink_ != nullptr) {
    const double tick_in_ms = std::max(0.0, next_tick_ms_ - emscripten_get_now());
    if (timeout_ms < 0 || tick_in_ms < timeout_ms) timeout_ms = tick_in_ms;
  }
  graf_web_wait(seen, timeout_ms);
}

void WebTone::stop() {
  sink_ = nullptr;
  tick_wanted_ = false;
  graf_web_audio_wanted(0);
}

}  // namespace graf::host
