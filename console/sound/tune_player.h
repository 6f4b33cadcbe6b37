#pragma once

// Plays tune texts from a queue that the host's tick empties, and sounds the bell.
//
// Threads: the program's thread reads tune texts and appends whole entries with the tick
// held off; the tick (an audio callback, a timer thread or the virtual clock) takes them
// out and counts down. The waits only read the atomic counters between ticks.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/sound/tune_reader.h"
#include "host/host.h"

namespace graf::console {

class TunePlayer final : public host::TickSink {
 public:
  static constexpr std::size_t kQueueCapacity = 38;
  // The bell: about a quarter second of 800 Hz.
  static constexpr std::uint32_t kBellHz = 800;
  static constexpr std::uint32_t kBellTicks = 146;

  // Starts `tone` ticking this player; `statement_check` runs inside every wait and may
  // throw, which abandons the wait with the queue as it stands.
  TunePlayer(host::ToneOutput& tone, std::function<void()> statement_check);
  ~TunePlayer() override;
  TunePlayer(const TunePlayer&) = delete;
  TunePlayer& operator=(const TunePlayer&) = delete;

  // Reads the whole text and queues its entries; in foreground mode returns once at most
  // one note is waiting and the entry now sounding has at most one tick left. A text with
  // a fault raises error 5 before anything is queued or any setting changes.
  void PlayTune(std::string_view tune, const TuneLookup& lookup = {});

  // Waits while the player sounds, then queues the bell tone; it plays in the background.
  void bell();
  void waitUntilSilent();

  // The reset's share: the tune silenced from the next tick on, queue emptied, defaults
  // back. A bell that sounds or is about to keeps sounding to its end.
  void stop();
  // Waits for such a bell, at the program's end.
  void finishBell();

  bool sounding() const noexcept override { return playing_.load(std::memory_order_acquire); }
  std::uint32_t onTick() noexcept override;

  const TuneSettings& settings() const { return settings_; }
  std::uint32_t notesWaiting() const { return notes_waiting_.load(std::memory_order_acquire); }
  std::uint32_t ticksLeft() const { return ticks_left_.load(std::memory_order_acquire); }

 private:
  struct Queued {
    std::uint32_t divisor = 0;
    std::uint32_t duration_ticks = 0;
    bool note = false;
    bool bell = false;
  };

  void append(const SoundEntry& entry, bool bell = false);
  void startPlayback();
  void waitForeground();

  host::ToneOutput& tone_;
  std::function<void()> statement_check_;
  TuneSettings settings_;  // the program's thread only

  // Shared with the tick; the array and head_ only with the tick held off.
  std::array<Queued, kQueueCapacity> queue_{};
  std::size_t head_ = 0;
  std::atomic<std::uint32_t> count_{0};
  std::atomic<std::uint32_t> notes_waiting_{0};
  std::atomic<std::uint32_t> ticks_left_{0};
  std::atomic<bool> playing_{false};
  // Set by the tick once the foreground wait's condition held after it: an audio device
  // runs a buffer's worth of ticks at a time, and the condition holds for one tick only.
  std::atomic<bool> foreground_point_{false};
  std::uint32_t divisor_ = 0;  // what the generator plays now; the tick's
  bool bell_now_ = false;      // whether that is the bell; the tick's
};

}  // namespace graf::console
