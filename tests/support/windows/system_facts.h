#pragma once

// What the tests may count on from Windows (and from Wine, which runs them).

#include <filesystem>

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

// Windows makes no FIFOs.
inline bool makeFifo(const std::filesystem::path&) {
  return false;
}

}  // namespace graf::testing
