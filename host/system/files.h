#pragma once

// The files beneath a start folder: drive C: is `start_directory`, whose own folder is the
// root. Each component is found without regard to case (as the system finds names);
// new files get lower-case names. Every name is resolved beneath the start folder: a link
// (or, on Windows, a junction) on the way may lead anywhere inside it, one that leads
// outside is refused. Only regular files are opened (a folder, a device, a FIFO or a pipe
// is error 75); on Windows a name the system keeps for a device (con, nul.grf, lpt1.prn)
// is a disk file with "_" after its base name (con_, nul_.grf, lpt1_.prn), never the
// device. A file opened for writing is written to a new file beside it (an unnamed one
// where the file system has them, else a short hidden one) that replaces it, under the
// name found and keeping its permissions or attributes, only when closed complete and
// synced; discarding it, or the end of the process, leaves the old file as it was.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/host_files.h"

namespace graf::host {

// How a new file is made, for a test of the POSIX side (replacement_file.h).
struct ReplacementOptions;

class SystemFiles final : public HostFiles {
 public:
  // Throws std::system_error when the start folder cannot be opened.
  explicit SystemFiles(const std::filesystem::path& start_directory);
  SystemFiles(const std::filesystem::path& start_directory, const ReplacementOptions& replacements);
  ~SystemFiles() override;
  SystemFiles(const SystemFiles&) = delete;
  SystemFiles& operator=(const SystemFiles&) = delete;

  char currentDrive() override { return kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override;
  OpenResult open(std::string_view full_name, OpenMode mode) override;
  bool isDevice(FileHandle handle) override;
  int close(FileHandle handle) override;
  int discard(FileHandle handle) override;
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into) override;
  TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes) override;
  int truncate(FileHandle handle) override;

  // The system's part, in each side's files.cpp; made once per run, so a file operation
  // costs one more indirection and nothing per byte.
  class Side;

 private:
  std::unique_ptr<Side> side_;
};

}  // namespace graf::host
