#pragma once

// Which file a path names, so that two spellings of one file are seen as one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

namespace graf::host {

// POSIX: the device and inode. Windows, whose C library numbers no files: the full name,
// links resolved, in one case as Windows compares names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string name;
  // Spelt out: the browser's C++ library has no <=> for strings.
  bool operator<(const FileIdentity& other) const {
    return std::tie(device, inode, name) < std::tie(other.device, other.inode, other.name);
  }
  bool operator==(const FileIdentity& other) const {
    return std::tie(device, inode, name) == std::tie(other.device, other.inode, other.name);
  }
};

// Nothing when no file of that name exists.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

}  // namespace graf::host
