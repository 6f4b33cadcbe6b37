#pragma once

// How the failures of Win32 file calls (GetLastError) become the numbers of the run-time
// errors.

#include <cstdint>

namespace graf::host {

// ERROR_DISK_QUOTA_EXCEEDED, which mingw's headers lack.
constexpr std::uint32_t kDiskQuotaExceeded = 1295;

enum class Win32Step {
  kOpenForReading,
  kOpenForWriting,  // opening, creating, and walking the folders on the way
  kDiskTransfer,    // read, write, truncate, flush, replace and close of a disk file
};

// The error number for the Win32 error code `code` failing in `step`.
int errorNumberForWin32(std::uint32_t code, Win32Step step);

}  // namespace graf::host
