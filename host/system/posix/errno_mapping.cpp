#include "host/system/posix/errno_mapping.h"

#include <cerrno>

#include "host/host_files.h"

namespace graf::host {

namespace {

using namespace error_number;

struct Row {
  int host_errno;
  int opening_for_reading;
  int opening_for_writing;
  int disk_transfer;
  int device_transfer;
};

// One row per host failure. A missing file is not here: reading it is 53 and writing
// creates it, decided before any call fails. ENOSPC at a transfer is here only for
// truncate and close; a write that runs out of room reports the bytes it took instead.
constexpr Row kRows[] = {
    {ENOENT, kFileNotFound, kPathNotFound, kPathFileAccessError, kDeviceIoError},
    {ENOTDIR, kPathNotFound, kPathNotFound, kPathFileAccessError, kDeviceIoError},
    {ELOOP, kPathNotFound, kPathNotFound, kPathFileAccessError, kDeviceIoError},
    {EACCES, kPathFileAccessError, kPathFileAccessError, kPathFileAccessError, kDeviceIoError},
    {EPERM, kPathFileAccessError, kPathFileAccessError, kPathFileAccessError, kDeviceIoError},
    {EISDIR, kPathFileAccessError, kPathFileAccessError, kPathFileAccessError, kDeviceIoError},
    // A read-only file system is the write-protected disk.
    {EROFS, kPermissionDenied, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    // Held or locked by another program.
    {ETXTBSY, kPermissionDenied, kPermissionDenied, kPermissionDenied, kDeviceIoError},
    {EBUSY, kPermissionDenied, kPermissionDenied, kPermissionDenied, kDeviceIoError},
    {EAGAIN, kPermissionDenied, kPermissionDenied, kPermissionDenied, kDeviceTimeout},
    // Creating refused because there is no room for another entry.
    {ENOSPC, kFileNotFound, kTooManyFiles, kDiskFull, kDeviceIoError},
    {EDQUOT, kFileNotFound, kTooManyFiles, kDiskFull, kDeviceIoError},
    {EFBIG, kFileNotFound, kTooManyFiles, kDiskFull, kDeviceIoError},
    // No file handle left: the table's "Too many files", reading as writing.
    {EMFILE, kTooManyFiles, kTooManyFiles, kPathFileAccessError, kDeviceIoError},
    {ENFILE, kTooManyFiles, kTooManyFiles, kPathFileAccessError, kDeviceIoError},
    {ENAMETOOLONG, kBadFileName, kBadFileName, kPathFileAccessError, kDeviceIoError},
    {EINVAL, kBadFileName, kBadFileName, kPathFileAccessError, kDeviceIoError},
    {EIO, kDeviceIoError, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    // The unit does not exist (also a pipe opened for writing with no reader).
    {ENXIO, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ENODEV, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ETIMEDOUT, kDiskNotReady, kDiskNotReady, kDiskNotReady, kDeviceTimeout},
#ifdef ENOMEDIUM
    {ENOMEDIUM, kDiskNotReady, kDiskNotReady, kDiskNotReady, kDiskNotReady},
#endif
#ifdef EMEDIUMTYPE
    {EMEDIUMTYPE, kDiskMediaError, kDiskMediaError, kDiskMediaError, kDiskMediaError},
#endif
    {ENOMEM, kOutOfMemory, kOutOfMemory, kOutOfMemory, kOutOfMemory},
    {EPIPE, kFileNotFound, kTooManyFiles, kPathFileAccessError, kDeviceIoError},
};

// Any other refusal.
constexpr Row kOther = {0, kFileNotFound, kTooManyFiles, kPathFileAccessError, kDeviceIoError};

}  // namespace

int errorNumberFor(int host_errno, FileStep step) {
  const Row* row = &kOther;
  for (const Row& r : kRows) {
    if (r.host_errno == host_errno) {
      row = &r;
      break;
    }
  }
  switch (step) {
    case FileStep::kOpenForReading:
      return row->opening_for_reading;
    case FileStep::kOpenForWriting:
      return row->opening_for_writing;
    case FileStep::kDiskTransfer:
      return row->disk_transfer;
    case FileStep::kDeviceTransfer:
      return row->device_transfer;
  }
  return row->disk_transfer;
}

}  // namespace graf::host
