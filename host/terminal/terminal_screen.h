#pragma once

// The screen and keyboard in the terminal graf was started from: the frame as 80x30 text
// and block cells (or, where the terminal has sixel graphics and pixels are asked for, as
// its own pixels), centred, sent as differences at most once per refresh; keys decoded
// from the terminal's input and put through the PC keyboard table.
//
// Everything here runs on the program's thread. The one wait polls the terminal, the
// signals' wake pipe and the deadline together; idle, nothing runs.

#include <atomic>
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
#include "host/terminal/key_decoder.h"
#include "host/terminal/own_cursor.h"
#include "host/terminal/terminal_features.h"
#include "host/terminal/terminal_profile.h"
#include "host/terminal/terminal_session.h"

namespace graf::host {

struct TerminalScreenOptions {
  std::optional<ColourDepth> colours;        // --terminal-colors, else what was found
  std::filesystem::path snapshot_directory;  // where Print Screen saves
  TerminalDrawing drawing = TerminalDrawing::kCells;
  std::optional<Charset> charset;       // --terminal-charset, else the locale's
  std::optional<BlockElements> blocks;  // --terminal-blocks, else what the terminal has
};

class TerminalScreen final : public Display, public QueuedKeys {
 public:
  // `font` is the one the frame is drawn with; `streams` is held while the screen is up.
  // All must outlive the screen.
  TerminalScreen(Clock& clock, HeldStreams& streams, const GlyphTable& font,
                 TerminalScreenOptions options);
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Display
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { pacing_.changed(top_px, end_px); }
  void close() override;
  void showCursor(std::optional<TextCursor> cursor) override;
  const std::string& failureReason() const { return failure_reason_; }
  // Whether a Print Screen picture could not be saved.
  bool snapshotFailed() const { return snapshots_.anyFailed(); }
  // The first of SIGINT, SIGTERM, SIGHUP that ended the run, or 0.
  int endSignal() const { return session_.endSignal(); }
  long bytesSent() const { return bytes_sent_; }
  // Shows what was drawn now, before the program does something that takes a while.
  void presentPending() {
    if (pacing_.pending()) present();
  }
  // From any thread: ring the terminal's bell at the next chance.
  void ringBell();

  // Keys
  void pump() override;

 private:
  void askFeatures(bool width_probe, bool graphics);
  std::string chooseModes(std::string& restore) const;
  void noteCharset();
  void readInput(int timeout_ms);
  void handle(const TerminalInput& in);
  void handlePaste(const std::string& pasted);
  void discardTypedWhileStopped();
  bool fits(const TerminalSize& size) const;
  std::string tooSmallLine(const TerminalSize& size) const;
  void present();
  void appendCursor(bool cells_sent, const TerminalSize& size, std::string& out);
  void appendPixels(const ChangedRows& rows, const TerminalSize& size, std::string& out);
  void takeCellSize();
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;
  void noteLateFlags(KeyFlags& flags) override;
  void saveSnapshot();

  Clock& clock_;
  HeldStreams& streams_;
  CellDecomposer decomposer_;
  TerminalScreenOptions options_;
  SnapshotFiles snapshots_;
  TerminalSession session_;
  std::string failure_reason_;

  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  TerminalFeatures features_;
  std::optional<CellWriter> writer_;
  CellGrid cells_{};
  bool pixels_ = false;  // drawn as sixel graphics
  CellSize cell_;
  PresentPacing pacing_;
  bool clear_ = true;  // the terminal's screen must be cleared before the next frame
  bool too_small_shown_ = false;
  long bytes_sent_ = 0;
  std::atomic<bool> bell_{false};

  KeyDecoder decoder_;
  std::optional<Nanos> escape_deadline_;

  TerminalProfile profile_;
  Charset charset_ = Charset::kUtf8;
  // Keys that came while the screen could not be shown: thrown away, with one beep when
  // it shows again, so that nothing acts on a screen nobody saw.
  bool hidden_ = false;
  bool keys_held_ = false;
  // The editor's cursor as painted, and the terminal's own that shows it.
  std::optional<TextCursor> cursor_;
  OwnCursor own_cursor_;
};

}  // namespace graf::host
