#pragma once

// What the tests may count on from a POSIX system (the browser's file system included).

#include <sys/stat.h>

#include <filesystem>

namespace graf::testing {

// A file name is any bytes but '/' and NUL.
inline constexpr bool kNamesHoldAnyBytes = true;
// Paths are written with '/', as the tests' expected lines spell them.
inline constexpr bool kPathsUseSlashes = true;
// Any user makes symbolic links.
inline constexpr bool kAnyoneMakesSymbolicLinks = true;
// Device names (con, nul, lpt1.prn) are names like any other.
inline constexpr bool kDeviceNamesAreKept = false;
// The C library formats numbers on many threads at once.
inline constexpr bool kNumbersFormatInParallel = true;

// A FIFO at `path`; false where the file system makes none.
inline bool makeFifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace graf::testing
