#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "host/sound/tone_recorder.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

// Records what a real-time tick plays into a WAV file without slowing the tick: the tick
// pushes its divisor into a fixed ring, and a thread of its own renders and writes.
class ToneRecordingThread {
 public:
  explicit ToneRecordingThread(WavWriter& wav);
  ~ToneRecordingThread();
  ToneRecordingThread(const ToneRecordingThread&) = delete;
  ToneRecordingThread& operator=(const ToneRecordingThread&) = delete;

  // From the tick's thread only; never blocks or allocates. A full ring (the writer more
  // than half a minute behind) drops ticks and counts them.
  void push(std::uint32_t divisor) noexcept;
  // Writes what is left, the end of the last tone included, and stops the thread.
  void finish();
  std::uint64_t droppedTicks() const { return dropped_.load(); }

 private:
  void run();
  void drain();

  static constexpr std::size_t kRingTicks = 1 << 14;
  WavWriter& wav_;
  ToneRecorder recorder_;
  std::array<std::uint32_t, kRingTicks> ring_{};
  std::atomic<std::uint64_t> written_{0};  // by the tick
  std::atomic<std::uint64_t> read_{0};     // by the writer
  std::atomic<std::uint64_t> dropped_{0};
  std::atomic<bool> running_{true};
  std::thread thread_;
};

}  // namespace graf::host
