#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "host/host_files.h"
#include "host/posix/replacement_file.h"

namespace graf::host {

// Files in a POSIX directory tree: drive C: is `start_directory`, whose own directory is
// the root. Each component is found without regard to case; new files get lower-case
// names. Every name is resolved beneath the start directory, links included. Only
// regular files are opened. A file opened for writing is written to a new file beside it
// (an unnamed one where the file system has them) that replaces it, under the name found
// and with its permissions, only when closed complete and synced; discarding it, or the
// end of the process, leaves the old file as it was.
class PosixFiles final : public HostFiles {
 public:
  // Throws std::system_error when the start directory cannot be opened.
  explicit PosixFiles(const std::string& start_directory, ReplacementOptions replacements = {});
  ~PosixFiles() override;
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  char currentDrive() override { return kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override;
  OpenResult open(std::string_view full_name, OpenMode mode) override;
  bool isDevice(FileHandle handle) override;
  int close(FileHandle handle) override;
  int discard(FileHandle handle) override;
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into) override;
  TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes) override;
  int truncate(FileHandle handle) override;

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
