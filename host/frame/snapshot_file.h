#pragma once

// Print Screen's pictures: graf-0001.png, graf-0002.png, ... in one directory, never
// written over an existing file.

#include <filesystem>
#include <string>

#include "host/host.h"

namespace graf::host {

struct SavedSnapshot {
  std::filesystem::path path;  // empty when it was not saved
  std::string failure;         // the system's text for why not
};

class SnapshotFiles {
 public:
  explicit SnapshotFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Writes the picture whole and synced, then gives it the first free name.
  SavedSnapshot save(const Frame& frame, const Palette& palette);
  // The same, as the line for standard error that says where the picture went or why it
  // could not be saved.
  std::string saveWithNote(const Frame& frame, const Palette& palette);
  // Whether a picture asked for could not be saved: the run then ends with status 1.
  bool anyFailed() const { return any_failed_; }

 private:
  SavedSnapshot saveUnderFreeName(const Frame& frame, const Palette& palette);

  std::filesystem::path directory_;
  int next_number_ = 1;  // names below this are known to be taken
  bool any_failed_ = false;
};

}  // namespace graf::host
