#pragma once

// Where the process's signals are delivered: a helper thread must never take one, so that
// the end signals reach the program's thread, whose waits they end.

#include <functional>

namespace graf::host {

// Runs `start_threads` with every signal blocked, so that the threads it starts inherit a
// mask that blocks them all (POSIX); the mask is put back after. Windows delivers its
// console events on threads of their own: there it only runs `start_threads`.
void withSignalsBlocked(const std::function<void()>& start_threads);

}  // namespace graf::host
