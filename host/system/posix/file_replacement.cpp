#include "host/system/file_replacement.h"

#include "host/system/temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace graf::host {

struct FileReplacement::Side {
  static bool nameNamelessFile(FileReplacement& file, const std::string& name);
  static void syncOwnDirectory(FileReplacement& file);
};

namespace {

// Naming a nameless file goes through its /proc/self/fd link; without /proc it could
// never be named, so a named temporary is used instead.
bool namelessFilesCanBeNamed() {
  return ::access("/proc/self/fd", X_OK) == 0;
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
  openTemporary(file.parent_path(), file.extension().string(), temporary);
}

bool FileReplacement::replaceTarget(DirectorySync directory_sync) {
  if (!in_place_) return replace(target_name_, directory_sync);
  if (file_ < 0 || failed()) return false;
  // A device or a pipe syncs as far as it can; most cannot at all.
  if (::fsync(file_) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  placed_ = true;
  closeFile();
  return true;
}

void FileReplacement::openTemporary(const std::filesystem::path& directory,
                                    std::string_view extension, Temporary temporary) {
  const std::string dir = directory.empty() ? std::string(".") : directory.string();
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
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = newTemporaryName(extension);
    file_ =
        ::openat(directory_handle_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file_ >= 0) {
      temporary_name_ = std::move(name);
      return;
    }
    if (errno != EEXIST) break;
  }
  fail(errno);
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
  // Where the data first meets the disk: a full disk can show only here.
  if (::fsync(file_) != 0 && errno != EINVAL) return fail(errno);
  return true;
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
  if (temporary_name_.empty()) {
    // A nameless file cannot be renamed over another: it gets a short name first.
    bool named = false;
    for (int attempt = 0; attempt < 100 && !named; ++attempt) {
      named = Side::nameNamelessFile(*this, newTemporaryName(".tmp"));
      if (!named && errno != EEXIST) return fail(errno);
    }
    if (!named) return fail(EEXIST);
  }
  if (::renameat(directory_handle_, temporary_name_.c_str(), directory_handle_, name.c_str()) !=
      0) {
    return fail(errno);
  }
  placed_ = true;
  temporary_name_.clear();
  closeFile();
  if (directory_sync == DirectorySync::kNow) Side::syncOwnDirectory(*this);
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
  placed_ = true;
  closeFile();
  Side::syncOwnDirectory(*this);
  return Placed::kPlaced;
}

void FileReplacement::abandon() {
  if (!temporary_name_.empty() && directory_handle_ >= 0) {
    ::unlinkat(directory_handle_, temporary_name_.c_str(), 0);
    temporary_name_.clear();
  }
  closeFile();
}

void FileReplacement::closeFile() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

void FileReplacement::Side::syncOwnDirectory(FileReplacement& file) {
  // The rename is made lasting with the directory; the file is in place either way.
  if (file.directory_handle_ >= 0) ::fsync(file.directory_handle_);
}

}  // namespace graf::host
