#pragma once

// The type-ahead queue every back end keeps between its events and the program.

#include <cstddef>
#include <deque>
#include <optional>

#include "host/host.h"

namespace graf::host {

class KeyQueue {
 public:
  // Like the PC's type-ahead buffer, a full queue drops further keys; this one is large
  // enough that no user types past it, yet a held key cannot grow it without bound.
  static constexpr std::size_t kCapacity = 256;

  void push(Keystroke key) {
    if (keys_.size() < kCapacity) keys_.push_back(key);
  }
  std::optional<Keystroke> take() {
    if (keys_.empty()) return std::nullopt;
    const Keystroke key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool empty() const { return keys_.empty(); }
  bool full() const { return keys_.size() >= kCapacity; }
  void clear() { keys_.clear(); }

 private:
  std::deque<Keystroke> keys_;
};

}  // namespace graf::host
