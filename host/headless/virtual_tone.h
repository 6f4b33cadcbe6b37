#pragma once

#include <cstdint>
#include <vector>

#include "host/headless/virtual_clock.h"
#include "host/host.h"
#include "host/sound/tone_recorder.h"

namespace graf::host {

// The headless tone generator: ticks on a virtual clock and keeps what it played, as runs
// of one divisor and, when asked, as samples.
class VirtualTone final : public ToneOutput {
 public:
  // A run of ticks with one divisor (0: silence); the first tick of the clock is tick 1.
  struct Segment {
    std::uint32_t divisor = 0;
    std::uint64_t start_tick = 0;
    std::uint64_t ticks = 0;
    friend bool operator==(const Segment&, const Segment&) = default;
  };

  explicit VirtualTone(VirtualClock& clock) : clock_(clock) {}
  ~VirtualTone() override { stop(); }

  void start(TickSink& sink) override;
  void holdTick() override { ++holds_; }
  void releaseTick() override { --holds_; }
  void waitTick() override { clock_.advanceOneTick(); }
  void stop() override;

  // Also hands every tick's samples to `recorder` (e.g. a WAV file) from now on.
  void recordTo(ToneRecorder* recorder) { recorder_ = recorder; }

  // Keeps every segment for tests (the default); a program run keeps only the last one.
  void keepHistory(bool keep) { keep_history_ = keep; }
  const std::vector<Segment>& segments() const { return segments_; }
  // The segments that sound, in order.
  std::vector<Segment> tones() const;
  // Whether the player that ticks here still has something to sound.
  bool sinkSounding() const { return sink_ != nullptr && sink_->sounding(); }
  // Divisor of the last tick run, 0 for silence.
  std::uint32_t divisorNow() const { return segments_.empty() ? 0 : segments_.back().divisor; }
  // Whether a tick ran while the caller held it off; never true on a sound back end.
  bool tickedWhileHeld() const { return ticked_while_held_; }

 private:
  void onTick();

  VirtualClock& clock_;
  TickSink* sink_ = nullptr;
  ToneRecorder* recorder_ = nullptr;
  int holds_ = 0;
  bool ticked_while_held_ = false;
  bool keep_history_ = true;
  std::vector<Segment> segments_;
};

}  // namespace graf::host
