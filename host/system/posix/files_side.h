#pragma once

// The POSIX part of the files beneath a start folder (host/system/files.h).

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/system/files.h"
#include "host/system/posix/replacement_file.h"

namespace graf::host {

class SystemFiles::Side {
 public:
  explicit Side(const std::filesystem::path& start_directory, ReplacementOptions replacements = {});
  ~Side();
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  OpenResult open(std::string_view full_name, OpenMode mode);
  bool isDevice(FileHandle handle);
  int close(FileHandle handle);
  int discard(FileHandle handle);
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into);
  TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes);
  int truncate(FileHandle handle);

 private:
  int transferError(int host_errno);

  // The start directory stays reachable through this descriptor even if the process
  // changes its working directory; its absolute path places absolute links.
  int root_fd_;
  std::string root_path_;
  ReplacementOptions replacement_options_;
  // Every open handle: a regular file as it is, or a replacement being written.
  std::unordered_map<FileHandle, std::optional<ReplacementFile>> open_;
};

}  // namespace graf::host
