#pragma once

// The screen and keyboard in a Win32 window drawn with GDI: the 640x480 frame shown at a
// whole-number scale with a black border (StretchDIBits), keys in their PC form, Print
// Screen snapshots, the clipboard, Alt+Enter full screen.
//
// Everything here runs on the program's thread: the window's messages are pumped only
// from pump() and the waits, which the console calls at every statement check and in
// every wait. wakeForInput() alone may be called from another thread.

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "host/frame/presentation.h"
#include "host/frame/snapshot_file.h"
#include "host/host.h"
#include "host/keyboard/queued_keys.h"

namespace graf::host {

struct GdiWindowOptions {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::filesystem::path snapshot_directory;  // where Print Screen saves
};

class GdiWindow final : public Display, public QueuedKeys {
 public:
  // `clock` is the one that deadlines of the waits are measured on; `streams` receives the
  // one-line notes about snapshots. Both must outlive the window.
  GdiWindow(Clock& clock, Streams& streams, GdiWindowOptions options);
  ~GdiWindow() override;
  GdiWindow(const GdiWindow&) = delete;
  GdiWindow& operator=(const GdiWindow&) = delete;

  // Display
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { pacing_.changed(top_px, end_px); }
  void close() override;
  void showDocumentName(std::string_view name) override;
  void setTextSource(TextRows rows) override { text_rows_ = std::move(rows); }
  // Why the last open() failed, for the report that suggests --headless.
  const std::string& failureReason() const { return failure_reason_; }
  // Whether a Print Screen picture could not be saved.
  bool snapshotFailed() const { return snapshots_.anyFailed(); }
  // Ends a wait of the program from any thread: standard input has bytes (or ended).
  void wakeForInput();

  // Keys
  void pump() override;

  // The window procedure's work, for the messages of this window.
  long long handleMessage(unsigned message, unsigned long long wparam, long long lparam);

 private:
  bool isOpen() const { return window_ != nullptr; }
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;
  void present();
  void draw(void* device_context);
  void handleKeyDown(unsigned long long wparam, long long lparam);
  void handleCharacter(wchar_t unit);
  // Ctrl+V and Shift+Insert paste, Ctrl+Shift+C copies the screen; true when it was one.
  bool handleClipboardKey(unsigned virtual_key, bool repeat);
  void paste();
  void copy();
  void toggleFullscreen();
  void saveSnapshot();

  Clock& clock_;
  Streams& streams_;
  GdiWindowOptions options_;
  SnapshotFiles snapshots_;
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  void* window_ = nullptr;  // HWND
  void* input_event_ = nullptr;
  std::vector<std::uint32_t> pixels_;  // the frame as 32-bit BGRX, row by row from the top
  PresentPacing pacing_;
  TextRows text_rows_;
  std::string title_ = "graf";
  std::string failure_reason_;
  std::atomic<bool> input_arrived_{false};
  bool swallow_text_ = false;
  bool snapshot_key_down_ = false;
  wchar_t high_surrogate_ = 0;
  bool fullscreen_ = false;
  std::vector<unsigned char> windowed_placement_;  // a WINDOWPLACEMENT
};

}  // namespace graf::host
