/*
 * Keeps files in memory for tests and fails on demand. Contents live in files under their full
 * names, while open_ ties each handle to a name, a position and an append flag, so handles on one
 * name share the same bytes. A nonzero error field makes the matching operation report that
 * number, and free_bytes limits how much can still be written.
 */
#include "support/fault_files.h"

#include <algorithm>

namespace graf::testing {

using namespace host::error_number;

std::optional<std::string> FaultFiles::currentDirectory(char drive) {
  if (drive != host::kStartDrive) return std::nullopt;
  return "\\";
}

// Existing contents are kept in every mode; emptying a file is left to truncate.
host::OpenResult FaultFiles::open(std::string_view full_name, host::OpenMode mode) {
  if (open_error != 0) return {.error = open_error};
  const std::string name(full_name);
  if (full_name.substr(0, 2) != "C:") return {.error = kDeviceUnavailable};
  if (!files.contains(name)) {
    if (mode == host::OpenMode::kRead) return {.error = kFileNotFound};
    files[name];
  }
  const host::FileHandle handle = next_handle_++;
  open_[handle] = {.name = name, .position = 0, .append = mode == host::OpenMode::kAppend};
  return {.handle = handle};
}

bool FaultFiles::isDevice(host::FileHandle handle) {
  const auto it = open_.find(handle);
  return it != open_.end() && devices.contains(it->second.name);
}

// The handle is gone even when close_error is reported, so a second close gives
// kPathFileAccessError.
int FaultFiles::close(host::FileHandle handle) {
  if (open_.erase(handle) == 0) return kPathFileAccessError;
  return close_error;
}

int FaultFiles::discard(host::FileHandle handle) {
  ++discards;
  if (open_.erase(handle) == 0) return kPathFileAccessError;
  return 0;
}

host::TransferResult FaultFiles::read(host::FileHandle handle, std::span<std::uint8_t> into) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return {.error = kPathFileAccessError};
  if (read_error != 0) return {.error = read_error};
  const std::string& contents = files[it->second.name];
  // The file may have been emptied since the last transfer; without this limit the subtraction
  // below would wrap around. At the end a read gives 0 bytes and no error.
  const std::size_t from = std::min(it->second.position, contents.size());
  const std::size_t n = std::min(into.size(), contents.size() - from);
  std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(from), n, into.begin());
  it->second.position = from + n;
  return {.bytes = n};
}

host::TransferResult FaultFiles::write(host::FileHandle handle,
                                       std::span<const std::uint8_t> bytes) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return {.error = kPathFileAccessError};
  if (write_error != 0) return {.error = write_error};
  write_sizes.push_back(bytes.size());
  std::size_t n = bytes.size();
  // A full disk shows as a short count, not an error: 100 bytes with 40 free store 40, and the
  // next write stores 0.
  if (free_bytes) {
    n = std::min(n, *free_bytes);
    *free_bytes -= n;
  }
  std::string& contents = files[it->second.name];
  std::size_t& position = it->second.position;
  if (it->second.append) position = contents.size();
  if (contents.size() < position + n) contents.resize(position + n);
  std::copy_n(bytes.begin(), n, contents.begin() + static_cast<std::ptrdiff_t>(position));
  position += n;
  return {.bytes = n};
}

int FaultFiles::truncate(host::FileHandle handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return kPathFileAccessError;
  if (truncate_error != 0) return truncate_error;
  // Positions of open handles stay as they were.
  files[it->second.name].clear();
  return kNone;
}

}  // namespace graf::testing
