#pragma once

#include <string>
#include <utility>

#include "host/host.h"

namespace graf::host {

// The in-memory display: the frame stays readable by whoever holds it.
class HeadlessDisplay final : public Display {
 public:
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override;
  void close() override { open_ = false; }
  void showDocumentName(std::string_view name) override { document_name_ = name; }

  bool isOpen() const { return open_; }
  const Frame* frame() const { return frame_; }
  const Palette* palette() const { return palette_; }
  long changes() const { return changes_; }
  const std::string& documentName() const { return document_name_; }
  // The pixel rows marked changed since the last call, as one band: [top, end).
  std::pair<int, int> takeChangedBand();

 private:
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  bool open_ = false;
  long changes_ = 0;
  std::string document_name_;
  int changed_top_px_ = kFrameHeightPx;
  int changed_end_px_ = 0;
};

}  // namespace graf::host
