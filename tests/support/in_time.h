#pragma once

// Waits with a deadline for what a test of threads and signals expects to happen, so that
// a fault that would hang fails its assertion instead.

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace graf::testing {

// Longer than any such step takes on a loaded machine, shorter than the test's own
// timeout.
inline constexpr auto kDeadline = std::chrono::seconds(10);

// Whether `work`, run on a thread of its own, ends within the deadline. A thread that
// hangs is left behind with what `work` owns, so nothing it uses goes away under it.
inline bool endsInTime(std::function<void()> work) {
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> done = ended->get_future();
  std::thread([ended, work = std::move(work)] {
    work();
    ended->set_value();
  }).detach();
  return done.wait_for(kDeadline) == std::future_status::ready;
}

// Whether `counter` reaches 1 within the deadline.
inline bool countedInTime(const std::atomic<int>& counter) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (counter == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace graf::testing
