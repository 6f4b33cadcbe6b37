#pragma once

// --gif: wraps a display so that the screen becomes an animated GIF: a frame each time
// the shown screen changed, timed by the run's own clock (virtual in headless and replay,
// real elsewhere). Changes within one 1/100 s are one frame, and each delay is the
// difference of the frames' times rounded down to that step, so the delays never drift
// from the clock.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "host/frame/gif_writer.h"
#include "host/host.h"

namespace graf::host {

class GifDisplay final : public Display {
 public:
  GifDisplay(Display& inner, Clock& clock) : inner_(inner), clock_(clock) {}

  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override;
  void close() override;
  void showDocumentName(std::string_view name) override { inner_.showDocumentName(name); }
  void setTextSource(TextRows rows) override { inner_.setTextSource(std::move(rows)); }
  void showCursor(std::optional<TextCursor> cursor) override { inner_.showCursor(cursor); }

  // Ends the picture (if the display is still open) and gives the file's bytes; empty
  // with `why` when there is none.
  std::vector<std::uint8_t> finish(std::string& why);

 private:
  std::uint64_t nowCs() const;
  // The screen as it stood at the end of the last changed 1/100 s is final: a frame.
  void settle();
  void writeHeld(std::uint64_t until_cs);

  Display& inner_;
  Clock& clock_;
  const Frame* frame_ = nullptr;
  std::optional<GifWriter> writer_;
  std::unique_ptr<Frame> current_;  // the screen after the latest change
  std::unique_ptr<Frame> held_;     // the frame waiting for its delay
  std::unique_ptr<Frame> shown_;    // what the frames written so far show
  bool holding_ = false;
  bool anything_written_ = false;
  std::uint64_t held_cs_ = 0;
  std::uint64_t last_change_cs_ = 0;
  // Rows where the held frame may differ from what is shown, and where the screen may
  // differ from the held frame.
  struct Band {
    int top_px = kFrameHeightPx, end_px = 0;
    void add(int top, int end) {
      top_px = std::min(top_px, top);
      end_px = std::max(end_px, end);
    }
  };
  Band held_band_;
  Band changed_band_;
  bool ended_ = false;
};

}  // namespace graf::host
