#include "host/system/windows/win32_errors.h"

#include <windows.h>

#include "host/error_numbers.h"

namespace graf::host {

namespace {

using namespace error_number;

struct Row {
  DWORD code;
  int opening_for_reading;
  int opening_for_writing;
  int disk_transfer;
};

// One row per host failure, as the POSIX table has them. A missing file is decided before
// any call fails (reading it is 53, writing creates it); here it is a folder that went
// away on the way. A write that runs out of room reports the bytes it took instead.
constexpr Row kRows[] = {
    {ERROR_FILE_NOT_FOUND, kFileNotFound, kPathNotFound, kPathFileAccessError},
    {ERROR_PATH_NOT_FOUND, kPathNotFound, kPathNotFound, kPathFileAccessError},
    {ERROR_DIRECTORY, kPathNotFound, kPathNotFound, kPathFileAccessError},
    {ERROR_CANT_RESOLVE_FILENAME, kPathNotFound, kPathNotFound, kPathFileAccessError},
    {ERROR_ACCESS_DENIED, kPathFileAccessError, kPathFileAccessError, kPathFileAccessError},
    // Held or locked by another program.
    {ERROR_SHARING_VIOLATION, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {ERROR_LOCK_VIOLATION, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {ERROR_USER_MAPPED_FILE, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {ERROR_WRITE_PROTECT, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {ERROR_NOT_READY, kDiskNotReady, kDiskNotReady, kDiskNotReady},
    {ERROR_SEM_TIMEOUT, kDiskNotReady, kDiskNotReady, kDiskNotReady},
    {ERROR_BAD_UNIT, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ERROR_DEV_NOT_EXIST, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ERROR_BAD_NETPATH, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ERROR_BAD_NET_NAME, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ERROR_NOT_DOS_DISK, kDiskMediaError, kDiskMediaError, kDiskMediaError},
    {ERROR_CRC, kDiskMediaError, kDiskMediaError, kDiskMediaError},
    {ERROR_SECTOR_NOT_FOUND, kDiskMediaError, kDiskMediaError, kDiskMediaError},
    {ERROR_OUT_OF_PAPER, kOutOfPaper, kOutOfPaper, kOutOfPaper},
    {ERROR_WRITE_FAULT, kDeviceFault, kDeviceFault, kDeviceFault},
    {ERROR_READ_FAULT, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ERROR_GEN_FAILURE, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ERROR_IO_DEVICE, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    // Creating refused because there is no room for another entry.
    {ERROR_DISK_FULL, kFileNotFound, kTooManyFiles, kDiskFull},
    {ERROR_HANDLE_DISK_FULL, kFileNotFound, kTooManyFiles, kDiskFull},
    {kDiskQuotaExceeded, kFileNotFound, kTooManyFiles, kDiskFull},
    {ERROR_FILE_TOO_LARGE, kFileNotFound, kTooManyFiles, kDiskFull},
    // No file handle left.
    {ERROR_TOO_MANY_OPEN_FILES, kFileNotFound, kTooManyFiles, kPathFileAccessError},
    {ERROR_INVALID_NAME, kBadFileName, kBadFileName, kPathFileAccessError},
    {ERROR_BAD_PATHNAME, kBadFileName, kBadFileName, kPathFileAccessError},
    {ERROR_FILENAME_EXCED_RANGE, kBadFileName, kBadFileName, kPathFileAccessError},
    {ERROR_NOT_ENOUGH_MEMORY, kOutOfMemory, kOutOfMemory, kOutOfMemory},
    {ERROR_OUTOFMEMORY, kOutOfMemory, kOutOfMemory, kOutOfMemory},
};

// Any other refusal.
constexpr Row kOther = {0, kFileNotFound, kTooManyFiles, kPathFileAccessError};

}  // namespace

int errorNumberForWin32(std::uint32_t code, Win32Step step) {
  const Row* row = &kOther;
  for (const Row& r : kRows) {
    if (r.code == code) {
      row = &r;
      break;
    }
  }
  switch (step) {
    case Win32Step::kOpenForReading:
      return row->opening_for_reading;
    case Win32Step::kOpenForWriting:
      return row->opening_for_writing;
    case Win32Step::kDiskTransfer:
      return row->disk_transfer;
  }
  return row->disk_transfer;
}

}  // namespace graf::host
