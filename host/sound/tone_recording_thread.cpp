/*
 * Carries divisors from the tick's thread to a writing thread through a ring with one producer and
 * one consumer. written_ and read_ only grow, so their difference is the number of ticks waiting.
 */
#include "host/sound/tone_recording_thread.h"

#include <chrono>

namespace graf::host {

ToneRecordingThread::ToneRecordingThread(WavWriter& wav)
    : wav_(wav),
      recorder_(wav.sampleRateHz(), [this](const float* s, std::size_t n) { wav_.write(s, n); }),
      thread_([this] { run(); }) {}

ToneRecordingThread::~ToneRecordingThread() {
  finish();
}

void ToneRecordingThread::push(std::uint32_t divisor) noexcept {
  const std::uint64_t w = written_.load(std::memory_order_relaxed);
  // The acquire pairs with the release in drain(): a slot is reused only after the recorder has
  // taken its divisor.
  if (w - read_.load(std::memory_order_acquire) == kRingTicks) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  ring_[w % kRingTicks] = divisor;
  written_.store(w + 1, std::memory_order_release);
}

void ToneRecordingThread::drain() {
  const std::uint64_t w = written_.load(std::memory_order_acquire);
  for (std::uint64_t r = read_.load(std::memory_order_relaxed); r != w; ++r) {
    recorder_.tick(ring_[r % kRingTicks]);
    read_.store(r + 1, std::memory_order_release);
  }
}

void ToneRecordingThread::run() {
  // About 30 ticks at a time; the file is written in the writer's own time.
  while (running_.load(std::memory_order_acquire)) {
    drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void ToneRecordingThread::finish() {
  if (!thread_.joinable()) return;
  running_.store(false, std::memory_order_release);
  thread_.join();
  // After the join this thread is the only reader, and it takes what came after the last pass; the
  // tick must have stopped pushing.
  drain();
  recorder_.finish();
}

}  // namespace graf::host
