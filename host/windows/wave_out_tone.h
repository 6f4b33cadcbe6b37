#pragma once

// The tone generator on a waveOut sound device. The device is the tick while it runs: a
// thread of its own renders the shared square wave into a few short buffers as the device
// gives them back, counting ticks in samples, so every entry lasts exactly its tick count;
// holdTick() is the lock that rendering takes.
//
// Threads: the program's thread appends and waits; the device thread renders with the
// hold taken and hands buffers to waveOut; an optional recording thread writes the WAV.
// While nothing sounds and nothing is recorded the device thread rests (the device has
// played out its buffers) until the program hands it a tone or waits for a tick.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "host/host.h"
#include "host/sound/tick_renderer.h"
#include "host/sound/tone_recording_thread.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

class WaveOutTone final : public ToneOutput {
 public:
  static constexpr std::uint32_t kRateHz = 48000;
  static constexpr std::size_t kBufferSamples = 1024;
  static constexpr int kBuffers = 3;

  // Opens the default device; `wav`, when given, also receives everything played and must
  // outlive this object.
  explicit WaveOutTone(WavWriter* wav = nullptr);
  ~WaveOutTone() override;
  WaveOutTone(const WaveOutTone&) = delete;
  WaveOutTone& operator=(const WaveOutTone&) = delete;

  bool hasDevice() const { return device_ != nullptr; }

  void start(TickSink& sink) override;
  void holdTick() override;
  void releaseTick() override;
  void waitTick() override;
  void stop() override;

 private:
  struct Buffers;

  void run();
  void wake(bool tick_wanted);
  // Renders one buffer with the hold taken; whether it was silent from start to end.
  bool render(std::int16_t* out);

  std::unique_ptr<Buffers> buffers_;
  void* device_ = nullptr;      // HWAVEOUT
  void* done_event_ = nullptr;  // set by waveOut as each buffer comes back
  TickRenderer renderer_{kRateHz};
  std::unique_ptr<ToneRecordingThread> recording_;
  TickSink* sink_ = nullptr;
  std::thread thread_;
  std::mutex hold_;
  std::mutex rest_mutex_;
  std::condition_variable rest_;
  bool wake_ = false;
  int holders_ = 0;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> ticks_{0};
  std::mutex wait_mutex_;
  std::condition_variable ticked_;
};

}  // namespace graf::host
