/*
 * The start drive's current directory is its root; another drive has none.
 */
#include "host/system/files.h"

namespace graf::host {

std::optional<std::string> SystemFiles::currentDirectory(char drive) {
  if (drive != kStartDrive) return std::nullopt;
  return "\\";
}

}  // namespace graf::host
