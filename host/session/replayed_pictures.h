#pragma once

// Print Screen in a replay: the back end saved a picture when the key was pressed, so a
// replay saves one where the log says, of the screen it shows, under the same kind of
// name (graf-0001.png, ...) in the start directory.

#include <filesystem>

#include "host/frame/snapshot_file.h"
#include "host/host.h"

namespace graf::host {

class ReplayedPictures final : public Display {
 public:
  ReplayedPictures(Display& inner, std::filesystem::path directory, Streams& notes)
      : inner_(inner), files_(std::move(directory)), notes_(notes) {}

  bool open(const Frame& frame, const Palette& palette) override {
    frame_ = &frame;
    palette_ = &palette;
    return inner_.open(frame, palette);
  }
  void markChanged(int top_px, int end_px) override { inner_.markChanged(top_px, end_px); }
  void close() override { inner_.close(); }
  void showDocumentName(std::string_view name) override { inner_.showDocumentName(name); }
  void setTextSource(TextRows rows) override { inner_.setTextSource(std::move(rows)); }
  void showCursor(std::optional<TextCursor> cursor) override { inner_.showCursor(cursor); }

  void save() {
    if (frame_ != nullptr && palette_ != nullptr)
      notes_.writeError(files_.saveWithNote(*frame_, *palette_));
  }
  // Whether a picture could not be saved: the run then ends with status 1, as it would.
  bool anyFailed() const { return files_.anyFailed(); }

 private:
  Display& inner_;
  SnapshotFiles files_;
  Streams& notes_;
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
};

}  // namespace graf::host
