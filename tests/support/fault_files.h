#pragma once

// An in-memory disk for file tests that can be made to fail: a medium that fills up,
// refusals of any call, and names that behave as devices.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host_files.h"

namespace graf::testing {

class FaultFiles final : public host::HostFiles {
 public:
  // File contents by resolved full name (C:\NAME.EXT), readable and settable by tests.
  std::map<std::string, std::string> files;
  // Names that open as devices; their writes also land in `files`.
  std::set<std::string> devices;
  // Bytes the medium still takes; a write beyond them is cut short.
  std::optional<std::size_t> free_bytes;
  // The error numbers the next calls of each kind return (0: succeed).
  int open_error = 0;
  int read_error = 0;
  int write_error = 0;
  int truncate_error = 0;
  int close_error = 0;
  // The sizes handed to every write, in order.
  std::vector<std::size_t> write_sizes;

  std::size_t openHandles() const { return open_.size(); }

  char currentDrive() override { return host::kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override;
  host::OpenResult open(std::string_view full_name, host::OpenMode mode) override;
  bool isDevice(host::FileHandle handle) override;
  int close(host::FileHandle handle) override;
  // Closes; the in-memory disk keeps what was written, and counts the call.
  int discard(host::FileHandle handle) override;
  int discards = 0;
  host::TransferResult read(host::FileHandle handle, std::span<std::uint8_t> into) override;
  host::TransferResult write(host::FileHandle handle, std::span<const std::uint8_t> bytes) override;
  int truncate(host::FileHandle handle) override;

 private:
  struct OpenFile {
    std::string name;
    std::size_t position = 0;
    bool append = false;
  };
  std::map<host::FileHandle, OpenFile> open_;
  host::FileHandle next_handle_ = 3;
};

}  // namespace graf::testing
