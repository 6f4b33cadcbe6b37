#pragma once

// The Windows part of the files beneath a start folder (host/system/files.h).

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/system/files.h"

namespace graf::host {

class SystemFiles::Side {
 public:
  explicit Side(const std::filesystem::path& start_directory);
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
  // A file open on the host; a replacement is written under `temporary` in `folder` and
  // becomes `target` there when closed.
  struct OpenFile {
    void* handle = nullptr;
    std::wstring folder;
    std::wstring temporary;
    std::wstring target;
    unsigned long attributes = 0;  // the replaced file's, to keep
  };
  struct Entry;

  Entry find(const std::vector<std::string>& components, bool for_writing);
  bool beneathRoot(void* handle);
  OpenResult keep(OpenFile file);
  OpenResult openReplacement(const std::wstring& folder, const std::wstring& target,
                             unsigned long old_attributes);

  // The start folder as Windows names it in the end, links resolved ("\\?\C:\...").
  std::wstring root_;
  std::unordered_map<FileHandle, OpenFile> open_;
  FileHandle next_handle_ = 1;
};

}  // namespace graf::host
