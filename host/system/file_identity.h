#pragma once

// Which file a path names, so that two spellings of one file are seen as one.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace graf::host {

// POSIX: the device and inode. Windows, whose C library numbers no files: the full name,
// links resolved, in one case as Windows compares names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string name;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// Nothing when no file of that name exists.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

}  // namespace graf::host
