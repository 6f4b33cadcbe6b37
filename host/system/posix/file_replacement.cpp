#include "host/system/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "host/system/posix/locked_temporaries.h"
#include "host/system/temporary_name.h"

namespace graf::host {

// The steps only this system has.
struct FileReplacement::Side {
  static bool nameNamelessFile(FileReplacement& file, const std::string& name);
  static bool nameForRename(FileReplacement& file, int kept);
  static bool placedNow(FileReplacement& file, DirectorySync directory_sync);
  static void syncOwnDirectory(FileReplacement& file);
};

namespace {

// Naming a nameless file goes through its /proc/self/fd link; without /proc it could
// never be named, so a named temporary is used instead.
[[maybe_unused]] bool namelessFilesCanBeNamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Renames `from` to `to` unless `to` exists; 0 or the error.
int renameNoReplace(int directory_fd, const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(directory_fd, from.c_str(), directory_fd, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A hard link never replaces a file either; the temporary's own name goes after it.
  if (::linkat(directory_fd, from.c_str(), directory_fd, to.c_str(), 0) == 0) {
    ::unlinkat(directory_fd, from.c_str(), 0);
    return 0;
  }
  if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // A file system without hard links: a look first, then the rename. Only a file made in
  // the moment between the two could be replaced.
  struct stat st {};
  if (::fstatat(directory_fd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (::renameat(directory_fd, from.c_str(), directory_fd, to.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

bool syncDirectory(const std::filesystem::path& directory) {
  const std::string dir = directory.empty() ? std::string(".") : directory.string();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

FileReplacement::FileReplacement(const std::filesystem::path& directory, std::string_view extension,
                                 Temporary temporary) {
  openTemporary(directory, extension, temporary);
}

FileReplacement::FileReplacement(const std::filesystem::path& target, Temporary temporary) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    in_place_ = true;
    // Not blocking: a FIFO that nobody reads is refused at once, never waited for.
    file_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file_ < 0) {
      fail(errno);
      return;
    }
    ::fcntl(file_, F_SETFL, ::fcntl(file_, F_GETFL) & ~O_NONBLOCK);
    return;
  }
  const std::filesystem::path file = throughLinks(target);
  target_name_ = file.filename().string();
  target_exists_ = ::lstat(file.c_str(), &st) == 0;
  openTemporary(file.parent_path(), file.extension().string(), temporary);
}

bool FileReplacement::replaceTarget(DirectorySync directory_sync) {
  if (!in_place_) return replace(target_name_, directory_sync);
  if (file_ < 0 || failed()) return false;
  // A device or a pipe syncs as far as it can; most cannot at all.
  if (::fsync(file_) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  if (!closeFile()) return false;
  placed_ = true;
  return true;
}

void FileReplacement::openTemporary(const std::filesystem::path& directory,
                                    std::string_view extension, Temporary temporary) {
  const std::string dir = directory.empty() ? std::string(".") : directory.string();
  opened_ns_ = std::chrono::steady_clock::now().time_since_epoch().count();
  directory_handle_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_handle_ < 0) {
    fail(errno);
    return;
  }
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  if (temporary == Temporary::kUnnamed && namelessFilesCanBeNamed()) {
    file_ = ::openat(directory_handle_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file_ >= 0) return;
    // Not every file system has them: a named one then.
  }
#else
  (void)temporary;
#endif
  int error = 0;
  file_ = createLockedTemporary(directory_handle_, extension, temporary_name_, error);
  if (file_ < 0) {
    temporary_name_.clear();
    fail(error);
  }
}

FileReplacement::~FileReplacement() {
  if (!placed_) abandon();
  if (directory_handle_ >= 0) ::close(directory_handle_);
}

bool FileReplacement::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  return false;
}

std::string FileReplacement::failure() const {
  return std::generic_category().message(error_);
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes) {
  if (file_ < 0 || failed()) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(file_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileReplacement::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (file_ < 0 || failed()) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(file_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool FileReplacement::syncFile() {
  if (file_ < 0 || failed()) return false;
  if (synced_) return true;
  // Where the data first meets the disk: a full disk can show only here.
  if (::fsync(file_) != 0 && errno != EINVAL) return fail(errno);
  synced_ = true;
  return true;
}

void FileReplacement::syncTogether(std::span<FileReplacement* const> files) {
  // A target written into as it is (a device, a pipe) syncs as it can when it is placed.
  std::vector<FileReplacement*> replacing;
  for (FileReplacement* file : files) {
    if (file->file_ >= 0 && !file->failed() && !file->in_place_) replacing.push_back(file);
  }
#ifdef __linux__
  // One sync of a whole file system writes every file's data on it at once, far fewer
  // journal commits than a sync per file. It fails if any data of that file system failed
  // to be written since the file it is asked through was opened (the batch's earliest
  // there), and then each of its files is synced by itself to find the ones whose data
  // was lost.
  std::vector<std::pair<dev_t, std::vector<FileReplacement*>>> systems;
  for (FileReplacement* file : replacing) {
    struct stat st {};
    if (::fstat(file->file_, &st) != 0) {
      file->syncFile();
      continue;
    }
    auto same = std::find_if(systems.begin(), systems.end(),
                             [&](const auto& system) { return system.first == st.st_dev; });
    if (same == systems.end()) same = systems.insert(systems.end(), {st.st_dev, {}});
    same->second.push_back(file);
  }
  for (auto& [device, on_it] : systems) {
    const FileReplacement* earliest = *std::min_element(
        on_it.begin(), on_it.end(), [](auto* a, auto* b) { return a->opened_ns_ < b->opened_ns_; });
    const bool synced = ::syncfs(earliest->file_) == 0;
    for (FileReplacement* file : on_it) {
      if (synced) {
        file->synced_ = true;
      } else {
        file->syncFile();
      }
    }
  }
#else
  for (FileReplacement* file : replacing) file->syncFile();
#endif
}

bool FileReplacement::Side::nameNamelessFile(FileReplacement& file, const std::string& name) {
  const std::string link = "/proc/self/fd/" + std::to_string(file.file_);
  if (::linkat(AT_FDCWD, link.c_str(), file.directory_handle_, name.c_str(), AT_SYMLINK_FOLLOW) !=
      0) {
    return false;
  }
  file.temporary_name_ = name;
  return true;
}

bool FileReplacement::replace(const std::string& name, DirectorySync directory_sync) {
  if (!syncFile()) return false;
  if (temporary_name_.empty() && !target_exists_) {
    // A new file gets its name in one step, unless one has taken it meanwhile.
    if (Side::nameNamelessFile(*this, name)) {
      temporary_name_.clear();
      if (!closeFile()) {
        // The name is ours, just made: taking it back leaves the folder as it was.
        ::unlinkat(directory_handle_, name.c_str(), 0);
        return false;
      }
      return Side::placedNow(*this, directory_sync);
    }
    if (errno != EEXIST) return fail(errno);
  }
  // The file's lock goes with a second descriptor until the rename is done, while the
  // first is closed before it, so that a failing close (a network file system's last
  // write) still leaves the old file in place. Short of descriptors, the lock is given
  // up for the moment between the close and the rename.
  const int kept = ::dup(file_);
  const bool renamed = Side::nameForRename(*this, kept) && closeFile() &&
                       (::renameat(directory_handle_, temporary_name_.c_str(), directory_handle_,
                                   name.c_str()) == 0 ||
                        fail(errno));
  if (kept >= 0) ::close(kept);
  if (!renamed) return false;
  temporary_name_.clear();
  return Side::placedNow(*this, directory_sync);
}

bool FileReplacement::Side::nameForRename(FileReplacement& file, int kept) {
  if (!file.temporary_name_.empty()) return true;
  // A nameless file cannot be renamed over another: it gets a short name first, locked
  // before it has one, so that no clean-up takes it for a file left behind.
  if (kept >= 0) lockTemporary(kept);
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (nameNamelessFile(file, newTemporaryName(".tmp"))) return true;
    if (errno != EEXIST) return file.fail(errno);
  }
  return file.fail(EEXIST);
}

bool FileReplacement::Side::placedNow(FileReplacement& file, DirectorySync directory_sync) {
  file.placed_ = true;
  if (directory_sync == DirectorySync::kNow) syncOwnDirectory(file);
  return true;
}

FileReplacement::Placed FileReplacement::placeNew(const std::string& name) {
  if (!syncFile()) return Placed::kFailed;
  int result = 0;
  if (temporary_name_.empty()) {
    result = Side::nameNamelessFile(*this, name) ? 0 : errno;
    if (result == 0) temporary_name_.clear();
  } else {
    result = renameNoReplace(directory_handle_, temporary_name_, name);
    if (result == 0) temporary_name_.clear();
  }
  if (result == EEXIST) return Placed::kNameTaken;
  if (result != 0) {
    fail(result);
    return Placed::kFailed;
  }
  if (!closeFile()) {
    // The name is ours, just made: taking it back leaves the folder as it was.
    ::unlinkat(directory_handle_, name.c_str(), 0);
    return Placed::kFailed;
  }
  Side::placedNow(*this, DirectorySync::kNow);
  return Placed::kPlaced;
}

void FileReplacement::abandon() {
  if (!temporary_name_.empty() && directory_handle_ >= 0) {
    ::unlinkat(directory_handle_, temporary_name_.c_str(), 0);
    temporary_name_.clear();
  }
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

bool FileReplacement::closeFile() {
  if (file_ < 0) return true;
  // The descriptor is gone after close even when it reports a failure; never retry it.
  const int result = ::close(file_);
  file_ = -1;
  if (result != 0 && errno != EINTR) return fail(errno);
  return true;
}

void FileReplacement::Side::syncOwnDirectory(FileReplacement& file) {
  // The rename is made lasting with the directory; the file is in place either way.
  if (file.directory_handle_ >= 0) ::fsync(file.directory_handle_);
}

}  // namespace graf::host
