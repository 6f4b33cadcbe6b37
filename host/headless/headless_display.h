#pragma once

#include "host/host.h"

namespace graf::host {

// The in-memory display: the frame stays readable by whoever holds it.
class HeadlessDisplay final : public Display {
 public:
  bool open(const Frame& frame, const Palette& palette) override;
  void markDirty() override { ++changes_; }
  void close() override { open_ = false; }

  bool isOpen() const { return open_; }
  const Frame* frame() const { return frame_; }
  const Palette* palette() const { return palette_; }
  long changes() const { return changes_; }

 private:
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  bool open_ = false;
  long changes_ = 0;
};

}  // namespace graf::host
