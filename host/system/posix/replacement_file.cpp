#include "host/system/posix/replacement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/system/posix/locked_temporaries.h"
#include "host/system/temporary_name.h"

namespace graf::host {

namespace {

constexpr int kTemporaryNameTries = 100;

std::string procPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file in `dir`, or -1 where the file system (or the kernel) has none, or
// where it could never be given a name.
int openUnnamed([[maybe_unused]] int dir) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  const int fd = openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (stat(procPath(fd).c_str(), &st) == 0) return fd;
  ::close(fd);
#endif
  return -1;
}

}  // namespace

std::optional<ReplacementFile> ReplacementFile::create(DirFd directory, std::string target,
                                                       const struct stat* old,
                                                       const ReplacementOptions& options,
                                                       int& error) {
  std::string temporary;
  int fd = options.unnamed ? openUnnamed(directory.get()) : -1;
  if (fd < 0) fd = createLockedTemporary(directory.get(), "", temporary, error);
  if (fd < 0) return std::nullopt;
  if (old != nullptr) {
    // The graph keeps its permissions and, where the process may give them, its owner and
    // its group (a user may give a group of their own, but not the owner).
    fchmod(fd, old->st_mode & 07777);
    if ((old->st_uid != geteuid() || old->st_gid != getegid()) &&
        fchown(fd, old->st_uid, old->st_gid) != 0 && old->st_gid != getegid()) {
      [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    }
  }
  return ReplacementFile(std::move(directory), fd, std::move(temporary), std::move(target),
                         old != nullptr, options);
}

ReplacementFile::ReplacementFile(DirFd directory, int fd, std::string temporary, std::string target,
                                 bool target_existed, const ReplacementOptions& options)
    : directory_(std::move(directory)),
      fd_(fd),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      target_existed_(target_existed),
      options_(options) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : directory_(std::move(other.directory_)),
      fd_(other.fd_),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      target_existed_(other.target_existed_),
      options_(std::move(other.options_)) {
  other.fd_ = -1;
  other.temporary_.clear();
}

ReplacementFile::~ReplacementFile() {
  abandon();
}

int ReplacementFile::sync(int fd) const {
  return options_.sync ? options_.sync(fd) : ::fsync(fd);
}

int ReplacementFile::closeFile() {
  // The descriptor is gone after close even when it reports a failure; never retry it.
  const int result = options_.close ? options_.close(fd_) : ::close(fd_);
  fd_ = -1;
  return result != 0 && errno != EINTR ? errno : 0;
}

int ReplacementFile::link(const std::string& name) const {
  if (linkat(AT_FDCWD, procPath(fd_).c_str(), directory_.get(), name.c_str(), AT_SYMLINK_FOLLOW) ==
      0)
    return 0;
  const int via_proc = errno;
#ifdef AT_EMPTY_PATH
  // Without /proc, a process that may link by descriptor still can.
  if (via_proc == ENOENT && linkat(fd_, "", directory_.get(), name.c_str(), AT_EMPTY_PATH) == 0)
    return 0;
#endif
  return via_proc;
}

int ReplacementFile::linkUnderTemporaryName() {
  // Locked before it has a name, so that no clean-up takes it for a file left behind.
  lockTemporary(fd_);
  for (int i = 0; i < kTemporaryNameTries; ++i) {
    std::string name = newTemporaryName("");
    const int error = link(name);
    if (error == 0) {
      temporary_ = std::move(name);
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int ReplacementFile::commit() {
  if (fd_ < 0) return EBADF;
  int failure = 0;
  // A file system that cannot sync (EINVAL) has still taken every byte.
  if (sync(fd_) != 0 && errno != EINVAL) failure = errno;
  bool in_place = false;
  if (failure == 0 && unnamed()) {
    // A new graph gets its name in one step; an old one is replaced by a rename, the
    // only step that swaps a name atomically.
    if (!target_existed_) in_place = link(target_) == 0;
    if (!in_place) failure = linkUnderTemporaryName();
  }
  // The lock goes with a second descriptor until the rename is done, while the first is
  // closed before it, so that a failing close still leaves the old graph in place.
  const int kept = failure == 0 && !in_place ? ::dup(fd_) : -1;
  if (const int closing = closeFile(); failure == 0) failure = closing;
  if (failure == 0 && !in_place &&
      renameat(directory_.get(), temporary_.c_str(), directory_.get(), target_.c_str()) != 0)
    failure = errno;
  if (kept >= 0) ::close(kept);
  if (failure != 0) {
    // A new graph that was named already is taken back: a failed save leaves no file.
    if (in_place) unlinkat(directory_.get(), target_.c_str(), 0);
    if (!temporary_.empty()) unlinkat(directory_.get(), temporary_.c_str(), 0);
    temporary_.clear();
    return failure;
  }
  temporary_.clear();
  // The new name itself survives a crash.
  sync(directory_.get());
  return 0;
}

void ReplacementFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlinkat(directory_.get(), temporary_.c_str(), 0);
  temporary_.clear();
}

}  // namespace graf::host
