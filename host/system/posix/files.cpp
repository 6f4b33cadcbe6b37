#include "host/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "host/system/posix/beneath_path.h"
#include "host/system/posix/errno_mapping.h"
#include "host/system/posix/locked_temporaries.h"
#include "host/system/posix/replacement_file.h"

namespace graf::host {

namespace {

using namespace error_number;

int transferError(int host_errno) {
  return errorNumberFor(host_errno, FileStep::kDiskTransfer);
}

std::string absolutePath(const std::string& directory) {
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr) return {};
  return resolved;
}

}  // namespace

// The start directory stays reachable through its descriptor even if the process changes
// its working directory; its absolute path places absolute links. Every open handle is a
// regular file as it is, or a replacement being written.
class SystemFiles::Side {
 public:
  Side(const std::filesystem::path& start_directory, ReplacementOptions replacements)
      : root_fd(::open(start_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        root_path(absolutePath(start_directory.string())),
        replacement_options(std::move(replacements)) {
    if (root_fd < 0)
      throw std::system_error(errno, std::generic_category(),
                              "start directory " + start_directory.string());
  }
  ~Side() { ::close(root_fd); }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  int root_fd;
  std::string root_path;
  ReplacementOptions replacement_options;
  std::unordered_map<FileHandle, std::optional<ReplacementFile>> open;
  // The folders whose stale hidden files the first save in them removed (device, inode).
  std::set<std::pair<dev_t, ino_t>> cleaned_folders;
};

SystemFiles::SystemFiles(const std::filesystem::path& start_directory)
    : SystemFiles(start_directory, ReplacementOptions{}) {}

SystemFiles::SystemFiles(const std::filesystem::path& start_directory,
                         const ReplacementOptions& replacements)
    : side_(std::make_unique<Side>(start_directory, replacements)) {}

SystemFiles::~SystemFiles() {
  // A file still open was never finished: the file it was to replace stays as it was.
  while (!side_->open.empty()) discard(side_->open.begin()->first);
}

OpenResult SystemFiles::open(std::string_view full_name, OpenMode mode) {
  const bool reading = mode == OpenMode::kRead;
  const FileStep step = reading ? FileStep::kOpenForReading : FileStep::kOpenForWriting;
  const HostComponents path = hostComponents(full_name);
  if (path.error != kNone) return {.error = path.error};
  // The start directory itself is a directory, not a file.
  if (path.components.empty()) return {.error = kPathFileAccessError};

  BeneathEntry entry = findBeneath(side_->root_fd, side_->root_path, path.components, step);
  if (entry.error != kNone) return {.error = entry.error};
  if (reading && !entry.exists) return {.error = kFileNotFound};
  // A directory, a device or a pipe is never opened: reading one could last for ever.
  if (entry.exists && !S_ISREG(entry.status.st_mode)) return {.error = kPathFileAccessError};
  // A file with no write bit at all is read-only to everyone, root too, whom the open below
  // would let through, and the rename of a save would pass over it.
  if (!reading && entry.exists && (entry.status.st_mode & 0222) == 0)
    return {.error = kPathFileAccessError};

  // O_NOFOLLOW: an entry swapped for a link since the walk is refused, not followed.
  // Non-blocking while opening, so that nothing swapped in for it can hang here either.
  int flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
  if (reading) {
    flags |= O_RDONLY;
  } else {
    flags |= O_WRONLY | (mode == OpenMode::kAppend ? O_APPEND | O_CREAT : 0);
  }
  int fd = -1;
  if (entry.exists || mode == OpenMode::kAppend) {
    fd = openat(entry.directory.get(), entry.name.c_str(), flags, 0666);
    if (fd < 0) return {.error = errorNumberFor(errno, step)};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return {.error = kPathFileAccessError};
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (mode != OpenMode::kWrite) {
    side_->open.emplace(fd, std::nullopt);
    return {.handle = fd};
  }
  // The existing file was opened for writing only to learn that it may be written; it
  // is replaced, never changed in place.
  if (fd >= 0) ::close(fd);
  // What a graf that was killed left in the folder goes before the first save in it.
  struct stat folder {};
  if (fstat(entry.directory.get(), &folder) == 0 &&
      side_->cleaned_folders.emplace(folder.st_dev, folder.st_ino).second) {
    removeStaleTemporariesAt(entry.directory.get());
  }
  int error = 0;
  auto replacement = ReplacementFile::create(std::move(entry.directory), entry.name,
                                             entry.exists ? &entry.status : nullptr,
                                             side_->replacement_options, error);
  if (!replacement) return {.error = errorNumberFor(error, FileStep::kOpenForWriting)};
  const int handle = replacement->fd();
  side_->open.emplace(handle, std::move(replacement));
  return {.handle = handle};
}

bool SystemFiles::isDevice(FileHandle) {
  // Only regular files are opened.
  return false;
}

int SystemFiles::close(FileHandle handle) {
  const auto it = side_->open.find(handle);
  if (it == side_->open.end()) return kPathFileAccessError;
  std::optional<ReplacementFile> replacement = std::move(it->second);
  side_->open.erase(it);
  if (!replacement) {
    // The descriptor is gone after close even when it reports a failure; never retry it.
    if (::close(handle) == 0 || errno == EINTR) return kNone;
    return transferError(errno);
  }
  const int failure = replacement->commit();
  return failure == 0 ? kNone : transferError(failure);
}

int SystemFiles::discard(FileHandle handle) {
  const auto it = side_->open.find(handle);
  if (it == side_->open.end()) return kPathFileAccessError;
  if (it->second)
    it->second->abandon();
  else
    ::close(handle);
  side_->open.erase(it);
  return kNone;
}

TransferResult SystemFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
  if (!side_->open.contains(handle)) return {.error = kPathFileAccessError};
  for (;;) {
    const ssize_t n = ::read(handle, into.data(), into.size());
    if (n >= 0) return {.bytes = static_cast<std::size_t>(n)};
    if (errno != EINTR) return {.error = transferError(errno)};
  }
}

TransferResult SystemFiles::write(FileHandle handle, std::span<const std::uint8_t> bytes) {
  if (!side_->open.contains(handle)) return {.error = kPathFileAccessError};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Out of room (a full disk, a quota, a size limit): fewer bytes taken than given.
    if (n == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return {.bytes = done};
    return {.bytes = done, .error = transferError(errno)};
  }
  return {.bytes = done};
}

int SystemFiles::truncate(FileHandle handle) {
  if (!side_->open.contains(handle)) return kPathFileAccessError;
  if (ftruncate(handle, 0) == 0) return kNone;
  return transferError(errno);
}

}  // namespace graf::host
