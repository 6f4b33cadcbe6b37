#include "host/sound/tick_thread.h"

#include <chrono>
#include <utility>

#include "host/system/thread_signals.h"

namespace graf::host {

TickThread::TickThread(WavWriter* wav, std::function<void(std::uint32_t)> tone_started)
    : tone_started_(std::move(tone_started)) {
  if (wav != nullptr) {
    withSignalsBlocked([&] { recording_ = std::make_unique<ToneRecordingThread>(*wav); });
  }
}

TickThread::~TickThread() {
  stop();
}

void TickThread::start(TickSink& sink) {
  if (running_.exchange(true)) return;
  sink_ = &sink;
  withSignalsBlocked([this] { thread_ = std::thread([this] { run(); }); });
}

void TickThread::holdTick() {
  hold_.lock();
}

void TickThread::releaseTick() {
  hold_.unlock();
  wake(false);
}

void TickThread::wake(bool tick_wanted) {
  {
    std::lock_guard lock(idle_mutex_);
    wake_ = true;
    tick_wanted_ = tick_wanted_ || tick_wanted;
  }
  idle_.notify_one();
}

void TickThread::waitTick() {
  wake(true);
  std::unique_lock lock(wait_mutex_);
  const std::uint64_t seen = ticks_.load(std::memory_order_acquire);
  while (ticks_.load(std::memory_order_acquire) == seen && running_.load()) {
    ticked_.wait_for(lock, std::chrono::milliseconds(100));
  }
}

void TickThread::stop() {
  if (!running_.exchange(false)) return;
  if (thread_.joinable()) {
    wake(false);
    thread_.join();
  }
  sink_ = nullptr;
  if (recording_) recording_->finish();
  ticked_.notify_all();
}

void TickThread::ticked() {
  ticks_.fetch_add(1, std::memory_order_release);
  { std::lock_guard lock(wait_mutex_); }
  ticked_.notify_all();
}

void TickThread::run() {
  using Clock = std::chrono::steady_clock;
  // Tick k falls at k * 2048 / 1,193,180 s after `begin`, computed afresh so that no
  // error builds up.
  const auto tickTime = [](std::uint64_t k) {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(
        k / 59659 * 102'400'000'000ull + k % 59659 * 102'400'000'000ull / 59659));
  };
  Clock::time_point begin = Clock::now();
  std::uint64_t tick = 0;
  std::uint32_t last_divisor = 0;
  while (running_.load(std::memory_order_acquire)) {
    if (!recording_ && !sink_->sounding()) {
      // Nothing to play and nothing to record: sleep until the program hands the player
      // something, instead of waking 582 times a second. Every hand-over and the stop
      // notify, so the wait needs no timeout: at rest the thread never wakes.
      std::unique_lock lock(idle_mutex_);
      idle_.wait(lock, [this] { return wake_ || tick_wanted_; });
      wake_ = false;
      const bool tick_wanted = std::exchange(tick_wanted_, false);
      lock.unlock();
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
    if (divisor != 0 && divisor != last_divisor && tone_started_) tone_started_(divisor);
    last_divisor = divisor;
    if (recording_) recording_->push(divisor);
    ticked();
  }
}

}  // namespace graf::host
