#pragma once

// What the tests may count on from Windows (and from Wine, which runs them).

// No min and max macros in the way of std's in the tests that include this.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace graf::testing {

// Names are UTF-16, never raw bytes.
inline constexpr bool kNamesHoldAnyBytes = false;
// Paths are written with '\', which a report's line escapes.
inline constexpr bool kPathsUseSlashes = false;
// Symbolic links take a privilege (and Wine makes none).
inline constexpr bool kAnyoneMakesSymbolicLinks = false;
// Windows keeps device names (con, nul.grf, lpt1.prn): graf puts "_" after their base name.
inline constexpr bool kDeviceNamesAreKept = true;
// mingw's number formatting serialises threads on one lock: more workers only spin.
inline constexpr bool kNumbersFormatInParallel = false;

// What a file carries beside its bytes that a save keeps: its attributes. Read-only marks
// are the read-only attribute; kept marks are a graph's that differ from a new file's.
inline constexpr unsigned kReadOnlyMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
inline constexpr unsigned kKeptMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
// Windows drops a name's trailing blanks (and points).
inline constexpr bool kTrailingBlanksDropped = true;

inline unsigned fileMarks(const std::filesystem::path& path) {
  constexpr DWORD kMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_ARCHIVE;
  return GetFileAttributesW(path.c_str()) & kMarks;
}

inline void setFileMarks(const std::filesystem::path& path, unsigned marks) {
  SetFileAttributesW(path.c_str(), marks != 0 ? marks : FILE_ATTRIBUTE_NORMAL);
}

// A folder on a disk of at most 1 MB, for filling to the brim: the one the test run set up
// (GRAF_SMALL_DISK, a tmpfs that ctest mounts for the Wine tests); `where` is not used.
inline std::optional<std::filesystem::path> smallDisk(const std::filesystem::path&,
                                                      std::string& why) {
  const char* given = std::getenv("GRAF_SMALL_DISK");
  if (given == nullptr || *given == '\0') {
    why = "no small disk was set up for this run (GRAF_SMALL_DISK)";
    return std::nullopt;
  }
  const std::filesystem::path disk(given);
  ULARGE_INTEGER total{};
  if (GetDiskFreeSpaceExW(disk.c_str(), nullptr, &total, nullptr) == 0 ||
      total.QuadPart > 1024 * 1024) {
    why = "GRAF_SMALL_DISK is not a small disk";
    return std::nullopt;
  }
  return disk;
}

inline void releaseSmallDisk(const std::filesystem::path& disk) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(disk, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

// Windows makes no FIFOs.
inline bool makeFifo(const std::filesystem::path&) {
  return false;
}

}  // namespace graf::testing
