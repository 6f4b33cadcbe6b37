#pragma once

// The new file that a save writes beside the file it replaces. It is unnamed where the
// file system has unnamed files, so that nothing that ends the process can leave it
// behind; elsewhere it has a short hidden name of its own. Only `commit` puts it in
// place, complete and synced.

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "host/system/posix/beneath_path.h"

namespace graf::host {

struct ReplacementOptions {
  // Unnamed files where the file system has them; false always uses a named one, as on a
  // file system without them.
  bool unnamed = true;
  // Syncs a file or a folder (fsync); a test may count the calls.
  std::function<int(int fd)> sync;
  // Closes the new file (close); a test may make it fail.
  std::function<int(int fd)> close;
};

class ReplacementFile {
 public:
  // A new file in `directory` that is to become `target`, with the permissions and,
  // where the process may give it, the owner of `old` (the file it replaces, if any).
  // Nothing, with `error` set to the errno, when none can be created.
  static std::optional<ReplacementFile> create(DirFd directory, std::string target,
                                               const struct stat* old,
                                               const ReplacementOptions& options, int& error);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  // Abandons the file if it was neither committed nor abandoned.
  ~ReplacementFile();

  int fd() const { return fd_; }
  bool unnamed() const { return temporary_.empty(); }

  // Syncs the file, puts it in place of the target and syncs the folder; 0, or the errno
  // of the step that failed, which leaves the target as it was and nothing beside it.
  // The descriptor is closed either way.
  int commit();
  // Closes and removes the file; the target stays as it was.
  void abandon();

 private:
  ReplacementFile(DirFd directory, int fd, std::string temporary, std::string target,
                  bool target_existed, const ReplacementOptions& options);
  int sync(int fd) const;
  // Closes the file; 0 or the errno.
  int closeFile();
  // Gives the unnamed file the name `name` in the directory; 0 or the errno.
  int link(const std::string& name) const;
  int linkUnderTemporaryName();

  DirFd directory_;
  int fd_;
  std::string temporary_;  // empty while the file is unnamed
  std::string target_;
  bool target_existed_;
  ReplacementOptions options_;
};

}  // namespace graf::host
