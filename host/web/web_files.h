#pragma once

// Drive C: of the page: a folder in the worker's memory, filled from the page's IndexedDB
// store when the program starts; whenever a file written by the program is closed, each
// file that changed goes back to the store as its own record, so that a saved graph is
// there after a reload and another tab's graphs are left alone.

#include <set>
#include <string>
#include <string_view>

#include "host/host_files.h"
#include "host/system/files.h"

namespace graf::host {

class WebFiles final : public HostFiles {
 public:
  // Creates the folder and puts the page's files in it.
  WebFiles();

  char currentDrive() override { return files_.currentDrive(); }
  std::optional<std::string> currentDirectory(char drive) override {
    return files_.currentDirectory(drive);
  }
  OpenResult open(std::string_view full_name, OpenMode mode) override;
  bool isDevice(FileHandle handle) override { return files_.isDevice(handle); }
  int close(FileHandle handle) override;
  // Nothing was kept on the disk, so nothing goes to the page's store either.
  int discard(FileHandle handle) override {
    written_.erase(handle);
    return files_.discard(handle);
  }
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into) override {
    return files_.read(handle, into);
  }
  TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes) override {
    return files_.write(handle, bytes);
  }
  int truncate(FileHandle handle) override { return files_.truncate(handle); }

  // A file the page imported (or another tab saved) while the program runs; a name that
  // is not a plain file name of the folder is ignored.
  void import(std::string_view name, std::string_view bytes);
  // A file the user deleted on the page; the same names as import.
  void remove(std::string_view name);

 private:
  SystemFiles files_;
  std::set<FileHandle> written_;
};

// Whether `name` may name a file of the folder: no separator, not "." or "..", no
// control character, at most 64 bytes.
bool isPlainFileName(std::string_view name);

}  // namespace graf::host
