#pragma once

#include <string>

#include "host/host.h"

namespace graf::host {

// Wraps a display so that the screen is written as a PNG when the program puts the
// display back: the last picture, taken before the mode is restored.
class SnapshotDisplay final : public Display {
 public:
  SnapshotDisplay(Display& inner, std::string path) : inner_(inner), path_(std::move(path)) {}

  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { inner_.markChanged(top_px, end_px); }
  void close() override;
  void showDocumentName(std::string_view name) override { inner_.showDocumentName(name); }
  void setTextSource(TextRows rows) override { inner_.setTextSource(std::move(rows)); }
  void showCursor(std::optional<TextCursor> cursor) override { inner_.showCursor(cursor); }

  // False when the snapshot could not be written; failure() tells why.
  bool written() const { return written_; }
  const std::string& failure() const { return failure_; }

 private:
  Display& inner_;
  std::string path_;
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  bool written_ = false;
  std::string failure_ = "the screen never opened";
};

}  // namespace graf::host
