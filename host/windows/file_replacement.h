#pragma once

// An output as one transaction, on Windows: the new file is written beside its target
// under a short hidden name and put in place by MoveFileExW (write-through) only when it
// is whole and flushed, so that whatever fails on the way, the old file of that name stays
// as it was. The twin of host/posix/file_replacement.h, with its interface; Windows has
// no nameless files, so a run that is killed can leave the hidden file behind.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace graf::host {

class FileReplacement {
 public:
  enum class Temporary { kUnnamed, kNamed };
  enum class Placed { kPlaced, kNameTaken, kFailed };

  FileReplacement(const std::filesystem::path& directory, std::string_view extension,
                  Temporary temporary);
  // A target that exists and is not a disk file (NUL, a pipe) is written into as it is.
  FileReplacement(const std::filesystem::path& target, Temporary temporary);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool write(std::span<const std::uint8_t> bytes);
  bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Windows writes the rename through at once; the choice is kept for the callers.
  enum class DirectorySync { kNow, kByCaller };
  bool replace(const std::string& name, DirectorySync directory_sync = DirectorySync::kNow);
  bool replaceTarget(DirectorySync directory_sync = DirectorySync::kNow);
  Placed placeNew(const std::string& name);
  void abandon();

  bool failed() const { return error_ != 0; }
  // The system's text for what failed.
  std::string failure() const;
  const std::string& temporaryName() const { return temporary_name_; }

 private:
  bool fail(unsigned long error);
  bool flush();
  bool rename(const std::string& name, bool replacing);
  void closeFile();
  void openTemporary(const std::filesystem::path& directory, std::string_view extension);

  std::filesystem::path directory_;
  void* file_ = nullptr;  // HANDLE
  std::string target_name_;
  bool in_place_ = false;
  std::string temporary_name_;
  bool placed_ = false;
  unsigned long error_ = 0;
};

// Windows makes a rename written through last by itself: always true.
bool syncDirectory(const std::filesystem::path& directory);

// Where a file written to `path` ends up: a link is followed, so that writing through it
// replaces the file it names and the link stays.
std::filesystem::path throughLinks(const std::filesystem::path& path);

}  // namespace graf::host
