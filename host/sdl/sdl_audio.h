#pragma once

// The tone generator on an SDL audio device. The device's callback is the tick: it counts
// ticks in samples, so every entry lasts exactly its tick count, and holdTick() is the
// device lock. Where no device opens, chooseToneOutput (host/sound/tone_choice.h) takes the
// silent tick thread instead.
//
// Threads: the program's thread appends and waits; the callback runs the sink's tick with
// the hold lock taken; an optional recording thread writes the WAV. SDL's hot-plug thread
// looks for devices while the audio subsystem is up, which after a failed open is the
// rest of the run (see openDevice).
//
// While nothing sounds and nothing is recorded the device rests: after a whole buffer of
// silence the callback waits, holding the device, until the program's thread wakes it to
// hand the player a tone or to wait for a tick. A paused SDL device would still wake 47
// times a second to write silence; a resting one costs nothing. Every tone still starts
// on a tick boundary of the sample stream, since the tick's sample count carries over.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/host.h"
#include "host/sound/tick_renderer.h"
#include "host/sound/tone_recording_thread.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

class SdlAudio final : public ToneOutput {
 public:
  static constexpr std::uint32_t kWantedRateHz = 48000;
  static constexpr std::uint16_t kBufferSamples = 1024;

  // The default device, or nullptr with `why_not` set when none opens. `wav`, when given,
  // also receives everything played and must outlive the device.
  static std::unique_ptr<SdlAudio> open(WavWriter* wav, std::string& why_not);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // The rate the device gave.
  std::uint32_t sampleRateHz() const { return rate_hz_; }

  void start(TickSink& sink) override;
  void holdTick() override;
  void releaseTick() override;
  void waitTick() override;
  void stop() override;

 private:
  SdlAudio() = default;
  static void callback(void* self, std::uint8_t* stream, int len);
  void fill(std::int16_t* out, std::size_t count);
  bool openDevice(std::string& why_not);
  void ticked(std::uint32_t count);
  // Ends the callback's rest (if it rests) before the caller takes the device's lock.
  void wakeDevice(bool tick_wanted);

  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  std::uint32_t rate_hz_ = 0;
  std::optional<TickRenderer> renderer_;
  std::unique_ptr<ToneRecordingThread> recording_;

  TickSink* sink_ = nullptr;
  std::atomic<bool> running_{false};
  // The device's rest: the callback waits on `rest_` until `wake_device_` is set.
  std::mutex rest_mutex_;
  std::condition_variable rest_;
  bool wake_device_ = false;
  int holders_ = 0;  // the program's thread holds the device or is about to
  bool device_tick_wanted_ = false;
  bool last_buffer_silent_ = false;  // the callback's own

  std::atomic<std::uint64_t> ticks_{0};
  std::mutex wait_mutex_;
  std::condition_variable ticked_;
};

}  // namespace graf::host
