/*
 * Gives no descriptor count, and a core count of at least one.
 */
#include "host/system/process_limits.h"

#include <algorithm>
#include <thread>

namespace graf::host {

std::optional<std::size_t> freeDescriptors() {
  return std::nullopt;
}

unsigned availableCores() {
  // hardware_concurrency() returns 0 when it cannot tell.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace graf::host
