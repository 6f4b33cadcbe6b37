#include "host/system/process_limits.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>

namespace graf::host {

unsigned jobsTheOpenFilesAllow(unsigned jobs, unsigned files_per_job, unsigned files_beside) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return jobs;
  const rlim_t room = limit.rlim_cur > files_beside ? limit.rlim_cur - files_beside : 0;
  return static_cast<unsigned>(std::clamp<rlim_t>(room / files_per_job, 1, jobs));
}

unsigned availableCores() {
#ifdef __linux__
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace graf::host
