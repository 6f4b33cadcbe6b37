/*
 * Serves the program's file calls with POSIX descriptors, which double as the handles. Opening
 * walks from the descriptor of the start directory one component at a time, listing each directory
 * to find the entry that matches the DOS name. A successful open records the descriptor in open_
 * with a device flag; transfers, truncation and closing refuse a handle that is not there, and the
 * flag decides how their errno values become run-time error numbers.
 */
#include "host/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "host/posix/errno_mapping.h"

namespace graf::host {

namespace {

using namespace error_number;

// The names in the directory `dir_fd`, or nothing when it cannot be listed.
std::optional<std::vector<std::string>> listDirectory(int dir_fd) {
  // Opening "." anew gives the listing its own read position and a descriptor that closedir may
  // close; the caller's dir_fd stays open.
  const int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* dir = fdopendir(fd);
  // fdopendir takes over the descriptor only when it succeeds, so a failure leaves it to be closed
  // here.
  if (dir == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

// Closes a directory descriptor when the walk leaves it.
class DirFd {
 public:
  explicit DirFd(int fd) : fd_(fd) {}
  ~DirFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirFd(const DirFd&) = delete;
  DirFd& operator=(const DirFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

}  // namespace

// Holding the directory by descriptor keeps C: in place even if the process later changes its
// working directory.
PosixFiles::PosixFiles(const std::string& start_directory)
    : root_fd_(::open(start_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (root_fd_ < 0)
    throw std::system_error(errno, std::generic_category(), "start directory " + start_directory);
}

PosixFiles::~PosixFiles() {
  for (const auto& [handle, device] : open_) ::close(handle);
  ::close(root_fd_);
}

std::optional<std::string> PosixFiles::currentDirectory(char drive) {
  if (drive != kStartDrive) return std::nullopt;
  return "\\";
}

OpenResult PosixFiles::open(std::string_view full_name, OpenMode mode) {
  const bool reading = mode == OpenMode::kRead;
  const FileStep step = reading ? FileStep::kOpenForReading : FileStep::kOpenForWriting;
  const HostComponents path = hostComponents(full_name);
  if (path.error != kNone) return {.error = path.error};
  // The start directory itself is a directory, not a file.
  if (path.components.empty()) return {.error = kPathFileAccessError};

  // DirFd closes what it holds, so the walk starts on a duplicate and root_fd_ survives for the
  // next open.
  DirFd dir(dup(root_fd_));
  if (dir.get() < 0) return {.error = errorNumberFor(errno, step)};
  // Stops before the last component: for C:\A\B\F.TXT it enters A and B, and F.TXT is looked up
  // below.
  for (std::size_t i = 0; i + 1 < path.components.size(); ++i) {
    const auto names = listDirectory(dir.get());
    if (!names) return {.error = errorNumberFor(errno, step)};
    const auto name = matchEntry(path.components[i], *names);
    if (!name) return {.error = kPathNotFound};
    const int next = openat(dir.get(), name->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) return {.error = errorNumberFor(errno, step)};
    // Only now may the old directory be closed, since openat needed it to find the next one.
    dir.reset(next);
  }

  const auto names = listDirectory(dir.get());
  if (!names) return {.error = errorNumberFor(errno, step)};
  auto name = matchEntry(path.components.back(), *names);
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (reading) {
    if (!name) return {.error = kFileNotFound};
    flags |= O_RDONLY;
  } else {
    if (!name) name = newEntryName(path.components.back());
    // Without O_TRUNC an existing file keeps its contents here; emptying it is left to truncate.
    flags |= O_WRONLY | O_CREAT | (mode == OpenMode::kAppend ? O_APPEND : 0);
  }
  // Non-blocking only while opening, so that a pipe without a partner cannot hang here.
  const int fd = openat(dir.get(), name->c_str(), flags, 0666);
  if (fd < 0) return {.error = errorNumberFor(errno, step)};
  struct stat st {};
  // A directory opens without error for reading, so it has to be turned away here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return {.error = kPathFileAccessError};
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Character devices and FIFOs are marked true, everything else false.
  open_[fd] = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  return {.handle = fd};
}

bool PosixFiles::isDevice(FileHandle handle) {
  const auto it = open_.find(handle);
  return it != open_.end() && it->second;
}

int PosixFiles::transferError(FileHandle handle, int host_errno) {
  return errorNumberFor(host_errno,
                        isDevice(handle) ? FileStep::kDeviceTransfer : FileStep::kDiskTransfer);
}

int PosixFiles::close(FileHandle handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return kPathFileAccessError;
  // Taken before the erase, after which isDevice and transferError would treat the handle as a
  // disk file.
  const bool device = it->second;
  open_.erase(it);
  // The descriptor is gone after close even when it reports a failure; never retry it.
  if (::close(handle) == 0 || errno == EINTR) return kNone;
  return errorNumberFor(errno, device ? FileStep::kDeviceTransfer : FileStep::kDiskTransfer);
}

TransferResult PosixFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
  if (!open_.contains(handle)) return {.error = kPathFileAccessError};
  for (;;) {
    const ssize_t n = ::read(handle, into.data(), into.size());
    if (n >= 0) return {.bytes = static_cast<std::size_t>(n)};
    if (errno != EINTR) return {.error = transferError(handle, errno)};
  }
}

TransferResult PosixFiles::write(FileHandle handle, std::span<const std::uint8_t> bytes) {
  if (!open_.contains(handle)) return {.error = kPathFileAccessError};
  // Short writes are continued: if 60 of 100 bytes are taken and the next call gives ENOSPC, the
  // result is 60 bytes and no error.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Out of room: the caller sees fewer bytes taken than given.
    if (n == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return {.bytes = done};
    return {.bytes = done, .error = transferError(handle, errno)};
  }
  return {.bytes = done};
}

int PosixFiles::truncate(FileHandle handle) {
  if (!open_.contains(handle)) return kPathFileAccessError;
  // ftruncate leaves the file position alone, so a later write without O_APPEND continues from the
  // old offset.
  if (ftruncate(handle, 0) == 0) return kNone;
  return transferError(handle, errno);
}

}  // namespace graf::host
