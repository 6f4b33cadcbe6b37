#pragma once

// An output as one transaction: the new file is written beside its target and put in
// place by rename only when it is whole and synced, so that whatever ends the run, and
// whatever fails on the way, the old file of that name stays as it was. Pictures,
// snapshots and recordings go through here. On Windows the rename is MoveFileExW written
// through, and there are no nameless files, so a run that is killed can leave the hidden
// temporary behind.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "system_handle.h"

namespace graf::host {

class FileReplacement {
 public:
  enum class Temporary {
    // Nameless where the file system allows (O_TMPFILE; never on Windows): a run that is
    // killed leaves nothing behind.
    kUnnamed,
    // Always a short hidden name of its own: a run that is killed leaves what was written
    // so far, for a recording that is kept valid as it grows.
    kNamed,
  };
  enum class Placed { kPlaced, kNameTaken, kFailed };

  // Starts the new file in `directory`; `extension` (".wav") ends a named temporary's
  // name. failed() tells whether it could not be made.
  FileReplacement(const std::filesystem::path& directory, std::string_view extension,
                  Temporary temporary);
  // Starts the new file that is to replace `target` (links followed), for replaceTarget.
  // A target that exists and is not a regular file (/dev/null or NUL, a FIFO, a process
  // substitution's pipe) cannot be replaced without harm: it is written into as it is.
  FileReplacement(const std::filesystem::path& target, Temporary temporary);
  // A file not put in place is removed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends every byte; false (and failed()) when the system refused some.
  bool write(std::span<const std::uint8_t> bytes);
  // Writes at `offset` without moving the end, for a header rewritten as the file grows.
  bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  enum class DirectorySync { kNow, kByCaller };
  // Syncs the file and renames it over `name` in the directory, then syncs the directory
  // so that the rename lasts; a caller that puts many files in one directory may sync it
  // once itself (syncDirectory) instead: the rename is whole either way. Windows writes
  // the rename through at once.
  bool replace(const std::string& name, DirectorySync directory_sync = DirectorySync::kNow);
  // The same for the target given at the start (only synced when it is written into).
  bool replaceTarget(DirectorySync directory_sync = DirectorySync::kNow);
  // The same, but only where no file of that name exists yet; the file stays ready for
  // another name when this one is taken.
  Placed placeNew(const std::string& name);
  // Removes the file; nothing is put in place.
  void abandon();

  // Makes the data of all `files` last at once, ahead of their renames (replace then only
  // renames): in one system call where the system has one (Linux's syncfs), else file by
  // file. A file whose data could not be written has failed.
  static void syncTogether(std::span<FileReplacement* const> files);

  bool failed() const { return error_ != 0; }
  // The system's text for what failed ("No space left on device").
  std::string failure() const;
  // The named temporary's name in the directory; empty for a nameless one.
  const std::string& temporaryName() const { return temporary_name_; }

 private:
  // The steps only one system has, defined beside its implementation.
  struct Side;

  bool fail(SystemError error);
  bool syncFile();
  // Closes the file; false (and failed()) when the close reported a failure, such as a
  // network file system's last write.
  bool closeFile();
  void openTemporary(const std::filesystem::path& directory, std::string_view extension,
                     Temporary temporary);

  std::filesystem::path directory_;                  // Windows: the folder's path
  SystemHandle directory_handle_ = kNoSystemHandle;  // POSIX: the directory, held open
  SystemHandle file_ = kNoSystemHandle;
  std::string target_name_;     // for replaceTarget
  bool target_exists_ = false;  // a file of that name is there to be replaced
  bool in_place_ = false;       // the target itself is written
  std::string temporary_name_;  // empty while the file has no name
  bool placed_ = false;
  bool synced_ = false;  // its data made lasting already (syncTogether)
  // POSIX: when the new file was opened (steady clock, ns): a file system's sync reports
  // the failures since the file it is asked through was opened.
  std::int64_t opened_ns_ = 0;
  SystemError error_ = 0;
};

// Makes the renames in `directory` last; false when it could not be synced (always true
// on Windows, whose renames are written through).
bool syncDirectory(const std::filesystem::path& directory);

// Where a file written to `path` ends up: a symbolic link is followed, so that writing
// through it replaces the file it names and the link stays.
std::filesystem::path throughLinks(const std::filesystem::path& path);

}  // namespace graf::host
