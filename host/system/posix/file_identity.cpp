/*
 * Identifies a file by its device and inode numbers, links followed, so hard links to it match.
 */
#include "host/system/file_identity.h"

#include <sys/stat.h>

namespace graf::host {

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{
      static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), {}};
}

}  // namespace graf::host
