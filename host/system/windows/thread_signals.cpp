/*
 * Runs the given function directly on the calling thread, blocking nothing.
 */
#include "host/system/thread_signals.h"

namespace graf::host {

void withSignalsBlocked(const std::function<void()>& start_threads) {
  start_threads();
}

}  // namespace graf::host
