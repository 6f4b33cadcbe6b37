/*
 * Turns tune texts into queued entries that the host's tick plays one after another. PlayTune and
 * bell add entries at the tail through append and then start playback; onTick takes them from the
 * head, counts the current one down and returns the divisor to sound, 0 for silence. The queue and
 * its head change only under a TickHold or in the tick itself, while the waits poll atomics
 * between ticks.
 */
#include "console/sound/tune_player.h"

#include <utility>

namespace graf::console {

TunePlayer::TunePlayer(host::ToneOutput& tone, std::function<void()> statement_check)
    : tone_(tone), statement_check_(std::move(statement_check)) {
  tone_.start(*this);
}

// The tick uses this object's members, so the tone output has to stop before they are destroyed.
TunePlayer::~TunePlayer() {
  tone_.stop();
}

void TunePlayer::PlayTune(std::string_view tune, const TuneLookup& lookup) {
  // A dry run first, so that a faulty text leaves the queue and the settings alone.
  TuneSettings trial = settings_;
  readTune(
      tune, trial, [](const SoundEntry&) {}, lookup);

  readTune(
      tune, settings_, [this](const SoundEntry& entry) { append(entry); }, lookup);
  startPlayback();
  if (!settings_.background) waitForeground();
}

void TunePlayer::bell() {
  waitUntilSilent();
  // The note flag is clear, so a bell never counts in notes_waiting_.
  append(SoundEntry{true, false, kBellHz, host::kTimerClockHz / kBellHz, 0, kBellTicks}, true);
  startPlayback();
}

void TunePlayer::finishBell() {
  // After stop() only the bell can still sound, so this ends within its ticks.
  for (std::uint32_t i = 0; i <= kBellTicks + 1 && sounding(); ++i) tone_.waitTick();
}

void TunePlayer::waitUntilSilent() {
  while (sounding()) {
    if (statement_check_) statement_check_();
    tone_.waitTick();
  }
}

void TunePlayer::stop() {
  {
    host::TickHold hold(tone_);
    const std::uint32_t count = count_.load(std::memory_order_relaxed);
    const bool sounding_now = ticks_left_.load(std::memory_order_relaxed) != 0;
    const bool bell_sounding = sounding_now && bell_now_;
    const bool bell_next = !sounding_now && count != 0 && queue_[head_].bell;
    // The bell is the console's, not the tune's: the reset silences the tune only, so a
    // bell rung just before a restart is heard (and recorded) whole.
    if (bell_next) queue_[0] = queue_[head_];
    head_ = 0;
    // With the waiting bell moved to slot 0, a count of 1 drops whatever was queued behind it.
    count_.store(bell_next ? 1 : 0, std::memory_order_release);
    notes_waiting_.store(0, std::memory_order_release);
    if (!bell_sounding && !bell_next) {
      ticks_left_.store(0, std::memory_order_release);
      playing_.store(false, std::memory_order_release);
      divisor_ = 0;
      bell_now_ = false;
    }
  }
  // This needs no hold, because onTick does not read the settings.
  settings_ = TuneSettings{};
}

std::uint32_t TunePlayer::onTick() noexcept {
  if (!playing_.load(std::memory_order_relaxed)) return 0;
  std::uint32_t left = ticks_left_.load(std::memory_order_relaxed);
  // An entry of n ticks sounds on the tick that loads it and the n - 1 after it; the next tick
  // brings left to 0 and moves on at once, without a silent tick between.
  if (left != 0) --left;
  if (left == 0) {
    const std::uint32_t count = count_.load(std::memory_order_relaxed);
    if (count == 0) {
      divisor_ = 0;
      bell_now_ = false;
      ticks_left_.store(0, std::memory_order_release);
      playing_.store(false, std::memory_order_release);
      foreground_point_.store(true, std::memory_order_release);
      return 0;
    }
    const Queued& entry = queue_[head_];
    head_ = (head_ + 1) % kQueueCapacity;
    divisor_ = entry.divisor;
    bell_now_ = entry.bell;
    left = entry.duration_ticks;
    if (entry.note) notes_waiting_.fetch_sub(1, std::memory_order_release);
    count_.store(count - 1, std::memory_order_release);
  }
  ticks_left_.store(left, std::memory_order_release);
  if (left <= 1 && notes_waiting_.load(std::memory_order_relaxed) <= 1) {
    foreground_point_.store(true, std::memory_order_release);
  }
  return divisor_;
}

void TunePlayer::append(const SoundEntry& entry, bool bell) {
  while (count_.load(std::memory_order_acquire) == kQueueCapacity) {
    // Only a running tick empties a full queue, so a tune of more than 38 entries starts sounding
    // before it is queued to its end.
    startPlayback();
    if (statement_check_) statement_check_();
    tone_.waitTick();
  }
  // The hold begins after the wait, since no slot could come free while the tick is held off.
  host::TickHold hold(tone_);
  const std::uint32_t count = count_.load(std::memory_order_relaxed);
  // The tail wraps: with head_ at 36 and 5 entries queued, the new one goes to 41 % 38 = slot 3.
  queue_[(head_ + count) % kQueueCapacity] =
      Queued{entry.divisor, entry.duration_ticks, entry.note, bell};
  if (entry.note) notes_waiting_.fetch_add(1, std::memory_order_release);
  count_.store(count + 1, std::memory_order_release);
}

void TunePlayer::startPlayback() {
  if (count_.load(std::memory_order_acquire) == 0) return;
  host::TickHold hold(tone_);
  // Only ticks from now on count for this tune's foreground wait.
  foreground_point_.store(false, std::memory_order_relaxed);
  playing_.store(true, std::memory_order_release);
}

void TunePlayer::waitForeground() {
  while ((notesWaiting() > 1 || ticksLeft() > 1) &&
         !foreground_point_.load(std::memory_order_acquire)) {
    if (statement_check_) statement_check_();
    tone_.waitTick();
  }
}

}  // namespace graf::console
