/*
 * Saves the calling thread's signal mask around a callback, so that signals it had already blocked
 * stay blocked afterwards.
 */
#include "host/system/thread_signals.h"

#include <pthread.h>

#include <csignal>

namespace graf::host {

void withSignalsBlocked(const std::function<void()>& start_threads) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  start_threads();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace graf::host
