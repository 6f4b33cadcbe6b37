#pragma once

// A picture of the screen written to a file as one transaction.

#include <filesystem>
#include <optional>
#include <string>

#include "host/host.h"

namespace graf::host {

// Writes the picture beside `path` and renames it over `path` when whole and synced; the
// reason when it could not be written, and then the old file of that name is as it was.
std::optional<std::string> writePng(const std::filesystem::path& path, const Frame& frame,
                                    const Palette& palette);

// The reason a build without PNG support gives for every picture.
inline constexpr const char* kNoPngSupport = "this build writes no PNG pictures";

}  // namespace graf::host
