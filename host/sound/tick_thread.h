#pragma once

// The tick without a sound device: a real-time thread runs the sink 1,193,180 / 2048
// times a second, silently, and sleeps while nothing sounds (unless a WAV records it).
// A back end that can show the bell some other way (a terminal's BEL) is told when a tone
// starts.
//
// Threads: the program's thread appends under holdTick() and waits; the tick thread runs
// the sink with the hold taken; an optional recording thread writes the WAV. The tick
// thread blocks every signal, so that a handler never runs on it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "host/host.h"
#include "host/sound/tone_recording_thread.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

class TickThread final : public ToneOutput {
 public:
  // `wav`, when given, receives every tick's tone and must outlive this object.
  // `tone_started`, when given, is called on the tick thread with the divisor of each tone
  // that starts after silence or another tone; it must not block.
  explicit TickThread(WavWriter* wav = nullptr,
                      std::function<void(std::uint32_t)> tone_started = nullptr);
  ~TickThread() override;
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;

  void start(TickSink& sink) override;
  void holdTick() override;
  void releaseTick() override;
  void waitTick() override;
  void stop() override;

 private:
  void run();
  void wake(bool tick_wanted);
  void ticked();

  std::unique_ptr<ToneRecordingThread> recording_;
  std::function<void(std::uint32_t)> tone_started_;
  TickSink* sink_ = nullptr;
  std::mutex hold_;
  std::thread thread_;
  std::mutex idle_mutex_;
  std::condition_variable idle_;
  bool wake_ = false;
  bool tick_wanted_ = false;  // someone waits for a tick even though nothing sounds
  std::atomic<bool> running_{false};
  std::atomic<std::uint64_t> ticks_{0};
  std::mutex wait_mutex_;
  std::condition_variable ticked_;
};

}  // namespace graf::host
