/*
 * Serves one host file for reading: open checks the name, the mode and that no handle is out, then
 * keeps the descriptor in file_ and hands the same number out as the handle. A negative file_
 * means closed, and close restores that so the file can be opened again. Writing and truncating
 * are refused whatever the handle.
 */
#include "host/system/one_file_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/system/posix/errno_mapping.h"

namespace graf::host {

namespace {

using namespace error_number;

}  // namespace

OneFileDrive::~OneFileDrive() {
  if (file_ >= 0) ::close(file_);
}

// ENOENT alone does not tell which part is missing: for a/b with no folder a this gives
// kPathNotFound, with a present the general mapping decides.
int OneFileDrive::openError(int host_errno) const {
  // As on the drive itself: a missing folder on the way is "Path not found".
  if (host_errno == ENOENT && path_.has_parent_path()) {
    struct stat folder {};
    if (::stat(path_.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
      return kPathNotFound;
    }
  }
  return errorNumberFor(host_errno, FileStep::kOpenForReading);
}

OpenResult OneFileDrive::open(std::string_view full_name, OpenMode mode) {
  if (!namesTheFile(full_name)) return {.error = kFileNotFound};
  if (mode != OpenMode::kRead) return {.error = kPermissionDenied};
  if (file_ >= 0) return {.error = kFileAlreadyOpen};
  // Non-blocking, so that a FIFO's open never waits for a writer before it is refused.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {.error = openError(errno)};
  struct stat st {};
  // Asked of the descriptor, not the path, so the file checked is the one later read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {.error = kPathFileAccessError};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = fd;
  return {.handle = fd};
}

int OneFileDrive::close(FileHandle handle) {
  // The sign test matters for handle -1, which equals file_ once closed.
  if (handle != file_ || file_ < 0) return kBadFileNameOrNumber;
  ::close(file_);
  file_ = -1;
  return kNone;
}

TransferResult OneFileDrive::read(FileHandle handle, std::span<std::uint8_t> into) {
  if (handle != file_ || file_ < 0) return {.error = kBadFileNameOrNumber};
  for (;;) {
    const ssize_t n = ::read(file_, into.data(), into.size());
    // Zero bytes is a success: end of file or an empty span.
    if (n >= 0) return {.bytes = static_cast<std::size_t>(n)};
    if (errno != EINTR) return {.error = errorNumberFor(errno, FileStep::kDiskTransfer)};
  }
}

TransferResult OneFileDrive::write(FileHandle, std::span<const std::uint8_t>) {
  return {.error = kBadFileMode};
}

int OneFileDrive::truncate(FileHandle) {
  return kBadFileMode;
}

}  // namespace graf::host
