/*
 * Translates Windows error codes into the program's own error numbers, given the step that failed.
 * The table pairs each code with a step because one code can mean different things when opening a
 * file and when transferring data. Each row is a single call of errorNumberForWin32, with no files
 * involved.
 */
#include "host/system/windows/win32_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "host/error_numbers.h"

namespace graf::host {
namespace {

using namespace error_number;

TEST(Win32Errors, HostFailuresBecomeTheNumbersOfTheFailureTable) {
  // ERROR_DISK_FULL gives kTooManyFiles when opening for writing but kDiskFull during a transfer.
  // A code without a number of its own falls back by step, as ERROR_INVALID_FUNCTION does in the
  // last three rows: file not found, too many files or an access error.
  const struct {
    DWORD code;
    Win32Step step;
    int error;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, Win32Step::kOpenForReading, kFileNotFound},
      {ERROR_PATH_NOT_FOUND, Win32Step::kOpenForWriting, kPathNotFound},
      {ERROR_ACCESS_DENIED, Win32Step::kOpenForWriting, kPathFileAccessError},
      {ERROR_SHARING_VIOLATION, Win32Step::kOpenForReading, kPermissionDenied},
      {ERROR_LOCK_VIOLATION, Win32Step::kDiskTransfer, kPermissionDenied},
      {ERROR_WRITE_PROTECT, Win32Step::kOpenForWriting, kPermissionDenied},
      {ERROR_NOT_READY, Win32Step::kOpenForReading, kDiskNotReady},
      {ERROR_BAD_UNIT, Win32Step::kOpenForReading, kDeviceUnavailable},
      {ERROR_NOT_DOS_DISK, Win32Step::kDiskTransfer, kDiskMediaError},
      {ERROR_OUT_OF_PAPER, Win32Step::kDiskTransfer, kOutOfPaper},
      {ERROR_WRITE_FAULT, Win32Step::kDiskTransfer, kDeviceFault},
      {ERROR_DISK_FULL, Win32Step::kOpenForWriting, kTooManyFiles},
      {ERROR_DISK_FULL, Win32Step::kDiskTransfer, kDiskFull},
      {kDiskQuotaExceeded, Win32Step::kDiskTransfer, kDiskFull},
      {ERROR_TOO_MANY_OPEN_FILES, Win32Step::kOpenForReading, kFileNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, Win32Step::kOpenForWriting, kTooManyFiles},
      {ERROR_INVALID_NAME, Win32Step::kOpenForReading, kBadFileName},
      {ERROR_NOT_ENOUGH_MEMORY, Win32Step::kOpenForReading, kOutOfMemory},
      {ERROR_GEN_FAILURE, Win32Step::kDiskTransfer, kDeviceIoError},
      {ERROR_INVALID_FUNCTION, Win32Step::kOpenForReading, kFileNotFound},  // any other refusal
      {ERROR_INVALID_FUNCTION, Win32Step::kOpenForWriting, kTooManyFiles},
      {ERROR_INVALID_FUNCTION, Win32Step::kDiskTransfer, kPathFileAccessError},
  };
  // Code and step are both printed on a failure, since several rows share a code.
  for (const auto& c : cases)
    EXPECT_EQ(errorNumberForWin32(c.code, c.step), c.error)
        << "code " << c.code << " step " << static_cast<int>(c.step);
}

}  // namespace
}  // namespace graf::host
