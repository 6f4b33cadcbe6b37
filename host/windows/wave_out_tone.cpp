/*
 * Plays the tone on the wave device from a thread that also drives the sink's ticks. run() refills
 * each buffer the device gives back; render() runs the sink for the buffer's length, counts the
 * ticks and wakes waitTick(). Once all buffers are played out and silent, the thread rests until a
 * wake, a hold or stop(). hold_ keeps the sink from being rendered while the program changes it,
 * rest_mutex_ guards the reasons to end a rest, and wait_mutex_ belongs to waitTick().
 */
#include "host/windows/wave_out_tone.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <array>
#include <chrono>

#include "host/sound/sample16.h"

namespace graf::host {

struct WaveOutTone::Buffers {
  std::array<std::array<std::int16_t, kBufferSamples>, kBuffers> samples{};
  std::array<WAVEHDR, kBuffers> headers{};
  std::array<bool, kBuffers> queued{};
};

WaveOutTone::WaveOutTone(WavWriter* wav) : buffers_(std::make_unique<Buffers>()) {
  done_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kRateHz;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kRateHz * 2;
  HWAVEOUT device = nullptr;
  // On failure device_ stays null, and start() then does nothing.
  if (done_event_ == nullptr ||
      waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_event_), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR)
    return;
  device_ = device;
  for (int i = 0; i < kBuffers; ++i) {
    WAVEHDR& header = buffers_->headers[static_cast<std::size_t>(i)];
    header.lpData = reinterpret_cast<LPSTR>(buffers_->samples[static_cast<std::size_t>(i)].data());
    header.dwBufferLength = kBufferSamples * sizeof(std::int16_t);
    waveOutPrepareHeader(device, &header, sizeof header);
  }
  if (wav != nullptr) recording_ = std::make_unique<ToneRecordingThread>(*wav);
}

WaveOutTone::~WaveOutTone() {
  stop();
  if (device_ != nullptr) {
    auto* device = static_cast<HWAVEOUT>(device_);
    // The reset makes the device give back buffers still queued; a header cannot be unprepared
    // while it is queued.
    waveOutReset(device);
    for (WAVEHDR& header : buffers_->headers)
      waveOutUnprepareHeader(device, &header, sizeof header);
    waveOutClose(device);
  }
  if (done_event_ != nullptr) CloseHandle(done_event_);
}

void WaveOutTone::start(TickSink& sink) {
  if (device_ == nullptr || running_.exchange(true)) return;
  sink_ = &sink;
  thread_ = std::thread([this] { run(); });
}

void WaveOutTone::wake(bool tick_wanted) {
  {
    std::lock_guard lock(rest_mutex_);
    // A request made while the thread is busy is kept, and ends its next rest at once.
    wake_ = wake_ || tick_wanted;
  }
  rest_.notify_one();
}

void WaveOutTone::holdTick() {
  // No rest begins while the program's thread holds or waits for the hold.
  {
    std::lock_guard lock(rest_mutex_);
    ++holders_;
  }
  rest_.notify_one();
  hold_.lock();
}

void WaveOutTone::releaseTick() {
  // Unlocked before the count drops, so holders_ stays above zero for as long as hold_ is held.
  hold_.unlock();
  std::lock_guard lock(rest_mutex_);
  --holders_;
}

void WaveOutTone::waitTick() {
  std::unique_lock lock(wait_mutex_);
  const std::uint64_t seen = ticks_.load(std::memory_order_acquire);
  // The timeout only guards against a device that stops giving buffers back.
  while (ticks_.load(std::memory_order_acquire) == seen && running_.load()) {
    wake(true);  // after `seen`, so the tick woken for is counted
    ticked_.wait_for(lock, std::chrono::milliseconds(100));
  }
}

void WaveOutTone::stop() {
  if (!running_.exchange(false)) return;
  // The flag comes first, then a wake for each place the thread may sleep: the rest and the wait
  // for a buffer. The sink and the recording are let go after the join, as render() uses both.
  stopping_ = true;
  wake(true);
  SetEvent(done_event_);
  thread_.join();
  sink_ = nullptr;
  if (recording_) recording_->finish();
  ticked_.notify_all();
}

bool WaveOutTone::render(std::int16_t* out) {
  std::array<float, 256> chunk;
  std::uint32_t ticks_run = 0;
  bool silent = false;
  {
    const std::lock_guard hold(hold_);
    // While recording, a buffer never counts as silent, so the thread does not rest and the
    // recording has no gaps.
    const bool quiet = !recording_ && !sink_->sounding();
    // Whole chunks are written, so kBufferSamples must be a multiple of 256.
    for (std::size_t done = 0; done < kBufferSamples; done += chunk.size()) {
      ticks_run += renderer_.render(*sink_, chunk.data(), chunk.size(), [this](std::uint32_t d) {
        if (recording_) recording_->push(d);
      });
      for (std::size_t i = 0; i < chunk.size(); ++i) out[done + i] = toSample16(chunk[i]);
    }
    silent = quiet && !sink_->sounding();
  }
  if (ticks_run > 0) {
    ticks_.fetch_add(ticks_run, std::memory_order_release);
    { std::lock_guard lock(wait_mutex_); }
    ticked_.notify_all();
  }
  return silent;
}

void WaveOutTone::run() {
  auto* device = static_cast<HWAVEOUT>(device_);
  bool last_silent = false;
  while (!stopping_) {
    int free_buffers = 0;
    for (int i = 0; i < kBuffers; ++i) {
      const auto b = static_cast<std::size_t>(i);
      // One event signal can stand for several finished buffers, so all headers are looked at.
      if (buffers_->queued[b] && (buffers_->headers[b].dwFlags & WHDR_DONE) != 0)
        buffers_->queued[b] = false;
      if (!buffers_->queued[b]) ++free_buffers;
    }
    // Silence of the last buffer is not enough: earlier ones may still be sounding until the
    // device returns them.
    if (free_buffers == kBuffers && last_silent) {
      // Played out and silent: rest until there is a tone to hand over or a tick wanted.
      std::unique_lock lock(rest_mutex_);
      rest_.wait(lock, [this] { return wake_ || holders_ > 0 || stopping_; });
      wake_ = false;
      last_silent = false;
      continue;
    }
    bool refused = false;
    for (int i = 0; i < kBuffers && !stopping_; ++i) {
      const auto b = static_cast<std::size_t>(i);
      if (buffers_->queued[b]) continue;
      last_silent = render(buffers_->samples[b].data());
      // The old mark must go, or the next scan could take the buffer for finished while it still
      // plays.
      buffers_->headers[b].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      if (waveOutWrite(device, &buffers_->headers[b], sizeof(WAVEHDR)) == MMSYSERR_NOERROR)
        buffers_->queued[b] = true;
      else
        refused = true;
    }
    // A device that went away gives nothing back: the ticks go on at the buffers' pace.
    if (refused)
      Sleep(static_cast<DWORD>(kBufferSamples * 1000 / kRateHz));
    else
      WaitForSingleObject(done_event_, INFINITE);
  }
}

}  // namespace graf::host
