#pragma once

// One host file, named by any host path, as the only file of drive C:: --render draws a
// graph from wherever it is, whatever bytes its name holds, without the name having to
// pass the program's name rules.

#include <filesystem>
#include <string>

#include "host/host_files.h"
#include "system_handle.h"

namespace graf::host {

class OneFileDrive final : public HostFiles {
 public:
  // The name the program opens the file by.
  static constexpr const char* kName = "GRAPH.GRF";

  explicit OneFileDrive(std::filesystem::path path) : path_(std::move(path)) {}
  ~OneFileDrive() override;
  OneFileDrive(const OneFileDrive&) = delete;
  OneFileDrive& operator=(const OneFileDrive&) = delete;

  char currentDrive() override { return kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override;
  // Only kName, only for reading; only a regular file is opened (a FIFO or a directory
  // is error 75, before anything is read).
  OpenResult open(std::string_view full_name, OpenMode mode) override;
  bool isDevice(FileHandle) override { return false; }
  int close(FileHandle handle) override;
  int discard(FileHandle handle) override { return close(handle); }
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into) override;
  TransferResult write(FileHandle, std::span<const std::uint8_t>) override;
  int truncate(FileHandle) override;

 private:
  // C:\GRAPH.GRF in any case.
  static bool namesTheFile(std::string_view full_name);
  int openError(SystemError error) const;

  std::filesystem::path path_;
  SystemHandle file_ = kNoSystemHandle;
};

}  // namespace graf::host
