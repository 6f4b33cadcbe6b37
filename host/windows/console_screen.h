#pragma once

// The screen and keyboard in the Windows console graf was started from: the frame as
// 80x30 text and block cells sent as virtual-terminal sequences, centred, as differences
// at most once per refresh; key records put through the PC keyboard table. The one wait
// waits on the console's input and the end signals' event together; idle, nothing runs.

#include <filesystem>
#include <optional>
#include <string>

#include "host/frame/presentation.h"
#include "host/frame/snapshot_file.h"
#include "host/host.h"
#include "host/keyboard/queued_keys.h"
#include "host/terminal/cell_decomposition.h"
#include "host/terminal/cell_writer.h"
#include "host/terminal/held_streams.h"
#include "host/windows/console_keys.h"
#include "host/windows/console_modes.h"

namespace graf::host {

class ConsoleScreen final : public Display, public QueuedKeys {
 public:
  // `font` is the one the frame is drawn with; `streams` is held while the screen is up.
  // All must outlive the screen.
  ConsoleScreen(Clock& clock, HeldStreams& streams, const GlyphTable& font,
                std::filesystem::path snapshot_directory);
  ~ConsoleScreen() override;
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  // Display
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { pacing_.changed(top_px, end_px); }
  void close() override;
  const std::string& failureReason() const { return failure_reason_; }
  bool snapshotFailed() const { return snapshots_.anyFailed(); }

  // Keys
  void pump() override;

 private:
  struct Size {
    int rows = 0, columns = 0;
  };
  Size size() const;
  void readInput(unsigned long timeout_ms);
  void present();
  bool write(const std::string& bytes);
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;

  Clock& clock_;
  HeldStreams& streams_;
  CellDecomposer decomposer_;
  SnapshotFiles snapshots_;
  ConsoleModes modes_;
  std::string failure_reason_;

  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  std::optional<CellWriter> writer_;
  CellGrid cells_{};
  PresentPacing pacing_;
  bool clear_ = true;  // the console's screen must be cleared before the next frame
  bool too_small_shown_ = false;
  ConsoleKeyDecoder decoder_;
};

}  // namespace graf::host
