// Seconds of tune audio rendered per CPU second, through the same renderer as the audio
// callback; the goal is at least 1000.

#include <benchmark/benchmark.h>

#include <vector>

#include "console/sound/tune_player.h"
#include "host/sound/tick_renderer.h"

namespace {

using graf::host::TickSink;

// Renders as a device would, a 1024-sample buffer each time the player waits.
class RenderingTone final : public graf::host::ToneOutput {
 public:
  explicit RenderingTone(std::uint32_t rate_hz) : renderer_(rate_hz), buffer_(1024) {}
  void start(TickSink& sink) override { sink_ = &sink; }
  void holdTick() override {}
  void releaseTick() override {}
  void waitTick() override {
    renderer_.render(*sink_, buffer_.data(), buffer_.size(), [](std::uint32_t) {});
    samples_ += buffer_.size();
    benchmark::DoNotOptimize(buffer_.data());
  }
  void stop() override { sink_ = nullptr; }
  std::uint64_t samples() const { return samples_; }

 private:
  graf::host::TickRenderer renderer_;
  std::vector<float> buffer_;
  TickSink* sink_ = nullptr;
  std::uint64_t samples_ = 0;
};

void BM_WelcomeTuneAudio(benchmark::State& state) {
  const auto rate_hz = static_cast<std::uint32_t>(state.range(0));
  RenderingTone tone(rate_hz);
  graf::console::TunePlayer player(tone, [] {});
  for (auto _ : state) {
    player.stop();
    player.PlayTune("l4c8p8c8l2g2");
    player.waitUntilSilent();
  }
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(
      static_cast<double>(tone.samples()) / rate_hz, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WelcomeTuneAudio)->Arg(48000)->Arg(44100);

// The tick alone: count down, and now and then take the next entry.
void BM_PlayerTick(benchmark::State& state) {
  struct NoTone final : graf::host::ToneOutput {
    void start(TickSink&) override {}
    void holdTick() override {}
    void releaseTick() override {}
    void waitTick() override {}
    void stop() override {}
  } tone;
  graf::console::TunePlayer player(tone, [] {});
  for (auto _ : state) {
    if (!player.sounding()) player.PlayTune("mb l64 cdefgab>cdefgab<");
    benchmark::DoNotOptimize(player.onTick());
  }
}
BENCHMARK(BM_PlayerTick);

}  // namespace
