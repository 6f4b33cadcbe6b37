#pragma once

// What the system lets this process use at once, for work spread over threads.

#include <cstddef>
#include <optional>

namespace graf::host {

// How many more files the process may hold open at once before the system refuses one
// ("Too many open files"): its limit less the ones open now; nothing where the system
// sets no limit worth counting (Windows gives a process millions of handles).
std::optional<std::size_t> freeDescriptors();

// The cores the process may run on (those taskset or a container leaves it, not all the
// machine has); at least 1.
unsigned availableCores();

}  // namespace graf::host
