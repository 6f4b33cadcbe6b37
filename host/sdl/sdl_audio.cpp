#include "host/sdl/sdl_audio.h"

#include "host/sdl/audio_chatter.h"

#include <utility>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "host/sound/sample16.h"
#include "host/sound/tick_time.h"

namespace graf::host {

SdlAudio::SdlAudio(WavWriter* wav) {
  if (wav != nullptr) recording_ = std::make_unique<ToneRecordingThread>(*wav);
  // The program's other threads start after this, so only the libraries' chatter is lost.
  const MutedStandardError muted;
  // Without a sound card the subsystem still starts; only the open tells.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    device_error_ = SDL_GetError();
    return;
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
    device_error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return;
  }
  rate_hz_ = static_cast<std::uint32_t>(have.freq);
  renderer_.emplace(rate_hz_);
  muteAlsaErrors();
}

SdlAudio::~SdlAudio() {
  stop();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::start(TickSink& sink) {
  if (running_.exchange(true)) return;
  sink_ = &sink;
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
  } else {
    tick_thread_ = std::thread([this] { runTickThread(); });
  }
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
  if (device_ != 0) {
    // No rest begins while the program's thread holds or waits for the device.
    {
      std::lock_guard lock(rest_mutex_);
      ++holders_;
    }
    rest_.notify_one();
    SDL_LockAudioDevice(device_);
  } else {
    hold_.lock();
  }
}

void SdlAudio::releaseTick() {
  if (device_ != 0) {
    SDL_UnlockAudioDevice(device_);
    std::lock_guard lock(rest_mutex_);
    --holders_;
  } else {
    hold_.unlock();
    wakeTickThread(false);
  }
}

void SdlAudio::wakeTickThread(bool tick_wanted) {
  {
    std::lock_guard lock(idle_mutex_);
    wake_ = true;
    tick_wanted_ = tick_wanted_ || tick_wanted;
  }
  idle_.notify_one();
}

void SdlAudio::waitTick() {
  if (device_ == 0) wakeTickThread(true);
  std::unique_lock lock(wait_mutex_);
  const std::uint64_t seen = ticks_.load(std::memory_order_acquire);
  // The timeout only guards against a device that stops calling back.
  while (ticks_.load(std::memory_order_acquire) == seen && running_.load()) {
    if (device_ != 0) wakeDevice(true);  // after `seen`, so the tick woken for is counted
    ticked_.wait_for(lock, std::chrono::milliseconds(100));
  }
}

void SdlAudio::stop() {
  if (!running_.exchange(false)) return;
  if (device_ != 0) {
    // Pausing waits for a callback in progress, which a resting one must end first; none
    // runs after it.
    wakeDevice(false);
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_);
    SDL_UnlockAudioDevice(device_);
  } else if (tick_thread_.joinable()) {
    wakeTickThread(false);
    tick_thread_.join();
  }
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

void SdlAudio::runTickThread() {
  using Clock = std::chrono::steady_clock;
  // Tick k falls at tickTime(k) after `begin`.
  Clock::time_point begin = Clock::now();
  std::uint64_t tick = 0;
  while (running_.load(std::memory_order_acquire)) {
    if (!recording_ && !sink_->sounding()) {
      // Nothing to play and nothing to record: no tick is needed until the program hands
      // the player something, so sleep instead of waking 582 times a second.
      std::unique_lock lock(idle_mutex_);
      idle_.wait_for(lock, std::chrono::seconds(1), [this] { return wake_ || tick_wanted_; });
      wake_ = false;
      const bool tick_wanted = std::exchange(tick_wanted_, false);
      lock.unlock();
      // The next tick falls one tick from now.
      begin = Clock::now() - tickTime(tick);
      if (!tick_wanted && !sink_->sounding()) continue;
    }
    ++tick;
    std::this_thread::sleep_until(begin + tickTime(tick));
    std::uint32_t divisor;
    {
      std::lock_guard lock(hold_);
      divisor = sink_->onTick();
    }
    if (recording_) recording_->push(divisor);
    ticked(1);
  }
}

}  // namespace graf::host
