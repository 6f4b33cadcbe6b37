#pragma once

#include <string>
#include <unordered_map>

#include "host/host_files.h"

namespace graf::host {

// Files in a POSIX directory tree: drive C: is `start_directory`, whose own directory is
// the root. Each component is found without regard to case; new files get lower-case
// names. Character devices and pipes are reported as devices.
class PosixFiles final : public HostFiles {
 public:
  // Throws std::system_error when the start directory cannot be opened.
  explicit PosixFiles(const std::string& start_directory);
  ~PosixFiles() override;
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  char currentDrive() override { return kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override;
  OpenResult open(std::string_view full_name, OpenMode mode) override;
  bool isDevice(FileHandle handle) override;
  int close(FileHandle handle) override;
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into) override;
  TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes) override;
  int truncate(FileHandle handle) override;

 private:
  int transferError(FileHandle handle, int host_errno);

  // The start directory stays reachable through this descriptor even if the process
  // changes its working directory.
  int root_fd_;
  std::unordered_map<FileHandle, bool> open_;  // handle -> is a device
};

}  // namespace graf::host
