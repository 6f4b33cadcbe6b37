#include "host/system/descriptor_room.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>

namespace graf::host {

std::optional<std::size_t> freeDescriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::nullopt;
  }
  // The open ones are counted among the lowest numbers, where the system hands them out;
  // past these a limit is as good as none.
  constexpr rlim_t kCounted = 4096;
  std::size_t open = 0;
  for (rlim_t fd = 0; fd < std::min(limit.rlim_cur, kCounted); ++fd) {
    if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
  }
  return static_cast<std::size_t>(limit.rlim_cur) - std::min<std::size_t>(open, limit.rlim_cur);
}

}  // namespace graf::host
