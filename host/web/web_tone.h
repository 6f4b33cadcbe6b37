#pragma once

// The tone generator for the page's audio side. The worker renders the square wave into
// the shared ring a little ahead of what is played, and the ring's consumption is the
// tick: a tick runs when its samples are rendered, which happens only as the audio side
// takes samples, so every entry lasts exactly its tick count in samples. The page starts
// its sound at the first key or click (the browser's rule); until then no tick runs.
// A browser without Web Audio ticks silently by the clock instead.
//
// One thread: the sink is called only from service(), on the program's thread, so the
// hold is nothing to take.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "host/host.h"
#include "host/sound/tick_renderer.h"

namespace graf::host {

class WebTone final : public ToneOutput {
 public:
  void start(TickSink& sink) override { sink_ = &sink; }
  void holdTick() override {}
  void releaseTick() override {}
  void waitTick() override;
  void stop() override;

  // Renders what the ring has room for while something sounds (or a tick is waited for).
  // Called from every wait of the program's thread.
  void service();

  // Blocks until the wake counter moves from `seen` or `timeout_ms` passes (< 0: no end),
  // or the next silent tick is due, after `before_block` has run: the screen is presented
  // before every wait.
  void block(int seen, double timeout_ms);
  void setBeforeBlock(std::function<void()> before_block) {
    before_block_ = std::move(before_block);
  }

 private:
  // Renders until a tick has run (`one_tick`) or the ring holds enough; false when nothing
  // is to be rendered.
  bool render(bool one_tick);
  bool tickByClock(bool one_tick);
  void flush();

  std::function<void()> before_block_;
  TickSink* sink_ = nullptr;
  std::optional<TickRenderer> renderer_;
  bool tick_wanted_ = false;
  int tail_samples_ = 0;  // the band-limited edge of the last tone still to render
  std::uint64_t ticks_ = 0;
  std::array<float, 128> pending_{};  // rendered, not yet in the ring
  int pending_count_ = 0;
  double next_tick_ms_ = -1;  // without Web Audio, while something sounds
};

}  // namespace graf::host
