/*
 * Identifies a file by its resolved path in lower case, so that links and relative spellings lead
 * to one name.
 */
#include "host/system/file_identity.h"

#include <algorithm>
#include <system_error>

namespace graf::host {

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  std::error_code ec;
  // Fails for a path that does not exist, which then has no identity.
  const std::filesystem::path full = std::filesystem::canonical(path, ec);
  if (ec) return std::nullopt;
  std::string name = full.string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return FileIdentity{0, 0, name};
}

}  // namespace graf::host
