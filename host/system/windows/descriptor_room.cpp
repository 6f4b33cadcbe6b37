#include "host/system/descriptor_room.h"

namespace graf::host {

// Windows gives a process millions of handles: the cores alone decide.
std::optional<std::size_t> freeDescriptors() {
  return std::nullopt;
}

}  // namespace graf::host
