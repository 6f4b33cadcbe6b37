#include "host/sdl/sdl_audio.h"

#include "host/sdl/audio_chatter.h"

#include <utility>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "host/sound/sample16.h"

namespace graf::host {

std::unique_ptr<SdlAudio> SdlAudio::open(WavWriter* wav, std::string& why_not) {
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  if (!audio->openDevice(why_not)) return nullptr;
  if (wav != nullptr) audio->recording_ = std::make_unique<ToneRecordingThread>(*wav);
  return audio;
}

bool SdlAudio::openDevice(std::string& why_not) {
  // The program's other threads start after this, so only the libraries' chatter is lost.
  const MutedStandardError muted;
  // Without a sound card the subsystem still starts; only the open tells.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why_not = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kWantedRateHz);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    why_not = SDL_GetError();
    // The subsystem stays up: quitting it joins SDL's hot-plug thread, which sleeps a
    // tenth of a second between looks, and the start must not wait for that. The
    // process's end takes the thread with it.
    subsystem_ = false;
    return false;
  }
  rate_hz_ = static_cast<std::uint32_t>(have.freq);
  renderer_.emplace(rate_hz_);
  muteAlsaErrors();
  return true;
}

SdlAudio::~SdlAudio() {
  stop();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::start(TickSink& sink) {
  if (running_.exchange(true)) return;
  sink_ = &sink;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::wakeDevice(bool tick_wanted) {
  {
    std::lock_guard lock(rest_mutex_);
    wake_device_ = true;
    device_tick_wanted_ = device_tick_wanted_ || tick_wanted;
  }
  rest_.notify_one();
}

void SdlAudio::holdTick() {
  // No rest begins while the program's thread holds or waits for the device.
  {
    std::lock_guard lock(rest_mutex_);
    ++holders_;
  }
  rest_.notify_one();
  SDL_LockAudioDevice(device_);
}

void SdlAudio::releaseTick() {
  SDL_UnlockAudioDevice(device_);
  std::lock_guard lock(rest_mutex_);
  --holders_;
}

void SdlAudio::waitTick() {
  std::unique_lock lock(wait_mutex_);
  const std::uint64_t seen = ticks_.load(std::memory_order_acquire);
  // The timeout only guards against a device that stops calling back.
  while (ticks_.load(std::memory_order_acquire) == seen && running_.load()) {
    wakeDevice(true);  // after `seen`, so the tick woken for is counted
    ticked_.wait_for(lock, std::chrono::milliseconds(100));
  }
}

void SdlAudio::stop() {
  if (!running_.exchange(false)) return;
  // Pausing waits for a callback in progress, which a resting one must end first; none
  // runs after it.
  wakeDevice(false);
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
  SDL_UnlockAudioDevice(device_);
  sink_ = nullptr;
  if (recording_) recording_->finish();
  ticked_.notify_all();
}

void SdlAudio::ticked(std::uint32_t count) {
  if (count == 0) return;
  ticks_.fetch_add(count, std::memory_order_release);
  { std::lock_guard lock(wait_mutex_); }
  ticked_.notify_all();
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->fill(reinterpret_cast<std::int16_t*>(stream),
              static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

void SdlAudio::fill(std::int16_t* out, std::size_t count) {
  if (sink_ == nullptr || !running_.load(std::memory_order_acquire)) {
    std::fill(out, out + count, std::int16_t{0});
    return;
  }
  const bool quiet = !recording_ && !sink_->sounding();
  if (quiet && last_buffer_silent_) {
    // The wave's last edge is out: rest until the program has something to play. The
    // program's thread ends the rest before it takes the device's lock, so this wait is
    // the hand-over, not a block of its own.
    std::unique_lock lock(rest_mutex_);
    rest_.wait(lock, [this] { return wake_device_ || holders_ > 0; });
    wake_device_ = false;
    const bool tick_wanted = std::exchange(device_tick_wanted_, false);
    lock.unlock();
    if (!tick_wanted) {
      std::fill(out, out + count, std::int16_t{0});
      return;
    }
  }
  std::array<float, 256> chunk;
  std::uint32_t ticks_run = 0;
  while (count > 0) {
    const std::size_t n = std::min(count, chunk.size());
    ticks_run += renderer_->render(*sink_, chunk.data(), n, [this](std::uint32_t divisor) {
      if (recording_) recording_->push(divisor);
    });
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = toSample16(chunk[i]);
    }
    out += n;
    count -= n;
  }
  // Silent from start to end, so the wave's trailing edge has gone out too.
  last_buffer_silent_ = quiet && !sink_->sounding();
  ticked(ticks_run);
}

}  // namespace graf::host
