#include "host/system/process_limits.h"

#include <algorithm>
#include <thread>

namespace graf::host {

unsigned jobsTheOpenFilesAllow(unsigned jobs, unsigned, unsigned) {
  return jobs;
}

unsigned availableCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace graf::host
