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
#include "host/terminal/own_cursor.h"
#include "host/terminal/terminal_profile.h"
#include "host/windows/console_keys.h"
#include "host/windows/console_modes.h"

namespace graf::host {

// --terminal-colors, --terminal-charset and --terminal-blocks: the console's own choice
// (24-bit colour, UTF-8, eighths) where not given.
struct ConsoleScreenOptions {
  std::filesystem::path snapshot_directory;
  std::optional<ColourDepth> colours;
  std::optional<Charset> charset;
  std::optional<BlockElements> blocks;
};

class ConsoleScreen final : public Display, public QueuedKeys {
 public:
  // `font` is the one the frame is drawn with; `streams` is held while the screen is up.
  // All must outlive the screen.
  ConsoleScreen(Clock& clock, HeldStreams& streams, const GlyphTable& font,
                ConsoleScreenOptions options);
  ~ConsoleScreen() override;
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  // Display
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { pacing_.changed(top_px, end_px); }
  void close() override;
  void showCursor(std::optional<TextCursor> cursor) override;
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
  bool fits(const Size& size) const {
    return size.rows >= kTextRows && size.columns >= kTextColumns;
  }
  void present();
  bool write(const std::string& bytes);
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;

  Clock& clock_;
  HeldStreams& streams_;
  ConsoleScreenOptions options_;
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
  // Keys that came while the screen could not be shown: thrown away, with one beep when
  // it shows again, so that nothing acts on a screen nobody saw.
  bool keys_held_ = false;
  ConsoleKeyDecoder decoder_;
  // The editor's cursor, shown as the console's own.
  std::optional<TextCursor> cursor_;
  OwnCursor own_cursor_;
};

}  // namespace graf::host
