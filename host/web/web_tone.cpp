#include "host/web/web_tone.h"

#include <array>

#include "host/web/web_bridge.h"

namespace graf::host {

namespace {

// About 85 ms at 48 kHz ahead of what is heard: enough for a busy worker, little enough
// that a tone the program queues is heard at once.
constexpr int kAheadSamples = 4096;
constexpr int kBlockSamples = 128;

}  // namespace

void WebTone::service() {
  if (sink_ == nullptr) return;
  const int rate_hz = graf_web_audio_rate();
  if (rate_hz <= 0) return;
  if (!renderer_) renderer_.emplace(static_cast<std::uint32_t>(rate_hz));
  const int room = graf_web_audio_capacity() - graf_web_audio_queued();
  const int wanted = kAheadSamples - graf_web_audio_queued();
  for (int done = 0; done + kBlockSamples <= room && done < wanted; done += kBlockSamples) {
    if (!renderBlock()) break;
  }
  graf_web_audio_wanted(sink_ != nullptr && (sink_->sounding() || tick_wanted_) ? 1 : 0);
}

bool WebTone::renderBlock() {
  const bool active = sink_->sounding() || tick_wanted_;
  if (!active && !tail_due_) return false;
  tail_due_ = active;
  std::array<float, kBlockSamples> block{};
  const std::uint32_t ran = renderer_->render(*sink_, block.data(), block.size(), [](auto) {});
  ticks_ += ran;
  if (ran > 0) tick_wanted_ = false;
  graf_web_audio_write(block.data(), kBlockSamples);
  return true;
}

void WebTone::waitTick() {
  const std::uint64_t before = ticks_;
  tick_wanted_ = true;
  for (;;) {
    const int seen = graf_web_wake_count();
    service();
    if (ticks_ != before || sink_ == nullptr) return;
    graf_web_wait(seen, -1);
  }
}

void WebTone::stop() {
  sink_ = nullptr;
  tick_wanted_ = false;
  graf_web_audio_wanted(0);
}

}  // namespace graf::host
