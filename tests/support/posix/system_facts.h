#pragma once

// What the tests may count on from a POSIX system (the browser's file system included).

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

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

// What a file carries beside its bytes that a save keeps: its permission bits. Read-only
// marks leave no write bit at all, which refuses root too; kept marks are a graph's that
// differ from a new file's.
inline constexpr unsigned kReadOnlyMarks = 0444;
inline constexpr unsigned kKeptMarks = 0640;
// A trailing blank belongs to the name.
inline constexpr bool kTrailingBlanksDropped = false;

inline unsigned fileMarks(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}

inline void setFileMarks(const std::filesystem::path& path, unsigned marks) {
  ::chmod(path.c_str(), marks);
}

// A folder on a disk of 64 KB, for filling to the brim: a tmpfs mounted at `where`, or
// nothing with the reason where none can be mounted.
inline std::optional<std::filesystem::path> smallDisk(const std::filesystem::path& where,
                                                      std::string& why) {
#ifdef __EMSCRIPTEN__
  why = "node's file system passed through to WebAssembly mounts nothing";
  return std::nullopt;
#else
  if (::geteuid() != 0) {
    why = "mounting a small tmpfs needs root";
    return std::nullopt;
  }
  std::filesystem::create_directory(where);
  if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0) {
    why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    return std::nullopt;
  }
  return where;
#endif
}

inline void releaseSmallDisk(const std::filesystem::path& disk) {
#ifndef __EMSCRIPTEN__
  ::umount(disk.c_str());
#endif
}

// A FIFO at `path`; false where the file system makes none.
inline bool makeFifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace graf::testing
