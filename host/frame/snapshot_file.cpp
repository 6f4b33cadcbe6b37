/*
 * Encodes the screen, writes it to an unnamed temporary file, then tries numbered names until one
 * is free. The number lives in the object, so each save resumes the search where the last one
 * stopped.
 */
#include "host/frame/snapshot_file.h"

#include <cstdio>

#include "host/frame/png_file.h"
#include "host/frame/png_writer.h"
#include "host/system/file_replacement.h"
#include "host/text/printable_text.h"

namespace graf::host {
namespace {

std::string snapshotName(int number) {
  char name[32];
  // Four digits are a minimum: 7 gives graf-0007.png, 12345 gives graf-12345.png.
  std::snprintf(name, sizeof name, "graf-%04d.png", number);
  return name;
}

}  // namespace

SavedSnapshot SnapshotFiles::save(const Frame& frame, const Palette& palette) {
  SavedSnapshot saved = saveUnderFreeName(frame, palette);
  // One failure sticks, even when later saves succeed.
  any_failed_ = any_failed_ || saved.path.empty();
  return saved;
}

SavedSnapshot SnapshotFiles::saveUnderFreeName(const Frame& frame, const Palette& palette) {
  const std::vector<std::uint8_t> bytes = encodePng(frame, palette);
  // Checked before any file is created, so a failed encoding leaves nothing in the directory.
  if (bytes.empty()) return {.failure = kNoPngSupport};
  FileReplacement file(directory_, ".png", FileReplacement::Temporary::kUnnamed);
  if (!file.write(bytes)) return {.failure = file.failure()};
  // A name is claimed only by the finished picture, and never over a file of that name,
  // even one another program made a moment ago.
  constexpr int kMaxNumber = 99999;
  for (; next_number_ <= kMaxNumber; ++next_number_) {
    const std::string name = snapshotName(next_number_);
    switch (file.placeNew(name)) {
      case FileReplacement::Placed::kPlaced:
        // The return skips the loop's own increment, so the name just used is stepped over here.
        ++next_number_;
        return {.path = directory_ / name};
      case FileReplacement::Placed::kNameTaken:
        continue;
      case FileReplacement::Placed::kFailed:
        // The number stays as it is, so the next save tries this name again.
        return {.failure = file.failure()};
    }
  }
  return {.failure = "every name up to " + snapshotName(kMaxNumber) + " is taken"};
}

std::string SnapshotFiles::saveWithNote(const Frame& frame, const Palette& palette) {
  const SavedSnapshot saved = save(frame, palette);
  if (!saved.path.empty())
    return "graf: screen saved to " + printableText(saved.path.string()) + "\n";
  return "graf: could not save the screen in " + printableText(directory_.string()) + ": " +
         printableText(saved.failure) + "\n";
}

}  // namespace graf::host
