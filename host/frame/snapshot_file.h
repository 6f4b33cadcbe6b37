#pragma once

// Print Screen's pictures: graf-0001.png, graf-0002.png, ... in one directory, never
// written over an existing file.

#include <filesystem>
#include <optional>

#include "host/host.h"

namespace graf::host {

class SnapshotFiles {
 public:
  explicit SnapshotFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Writes the picture under the first free name; the path written, or nothing.
  std::optional<std::filesystem::path> save(const Frame& frame, const Palette& palette);

 private:
  std::filesystem::path directory_;
  int next_number_ = 1;  // names below this are known to be taken
};

}  // namespace graf::host
