#pragma once

// The screen and keyboard in a desktop window: the 640x480 frame shown at a whole-number
// scale with a black border, keys in their PC form, Print Screen snapshots.
//
// Everything here runs on the main thread: SDL's events are pumped only from pump() and
// waitForInput(), which the console calls at every statement check and in every wait.

#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "host/frame/presentation.h"
#include "host/frame/snapshot_file.h"
#include "host/host.h"
#include "host/keyboard/queued_keys.h"
#include "host/sdl/sdl_video.h"

namespace graf::host {

struct SdlWindowOptions {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::filesystem::path snapshot_directory;  // where Print Screen saves
};

class SdlWindow final : public Display, public QueuedKeys {
 public:
  // `clock` is the one that deadlines of waitForInput are measured on; `streams` receives
  // the one-line notes about snapshots. Both must outlive the window.
  SdlWindow(Clock& clock, Streams& streams, SdlWindowOptions options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Display
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { pacing_.changed(top_px, end_px); }
  void close() override;
  void showDocumentName(std::string_view name) override;
  void setTextSource(TextRows rows) override { text_rows_ = std::move(rows); }
  const std::string& title() const { return title_; }
  // Why the last open() failed, for the report that suggests --headless.
  const std::string& failureReason() const { return failure_reason_; }
  // Whether a Print Screen picture could not be saved.
  bool snapshotFailed() const { return snapshots_.anyFailed(); }
  // Frames shown so far, and the shortest time between two of them.
  long presentCount() const { return pacing_.presentCount(); }
  Nanos refreshPeriod() const { return pacing_.refreshPeriod(); }
  // Shows what is drawn now, before the program's thread spends a while elsewhere.
  void presentPending() {
    if (pacing_.pending()) present();
  }
  // Ends a wait of the program from any thread: standard input has bytes (or ended).
  void wakeForInput();

  // Keys
  void pump() override;

 private:
  bool isOpen() const { return window_ != nullptr; }
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;
  void handleEvent(const SDL_Event& event);
  void handleKeyDown(const SDL_KeyboardEvent& event);
  // Ctrl+V and Shift+Insert paste, Ctrl+Shift+C copies the screen; true when it was one.
  bool handleClipboardKey(const SDL_KeyboardEvent& event);
  void presentIfDue();
  void present();
  void toggleFullscreen();
  void saveSnapshot();
  int initialScale() const;
  void setIcon();

  Clock& clock_;
  Streams& streams_;
  SdlWindowOptions options_;
  SnapshotFiles snapshots_;
  std::string failure_reason_;
  std::string title_ = "graf";
  TextRows text_rows_;

  std::optional<SdlVideo> video_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;

  PresentPacing pacing_;
  std::uint32_t wake_event_ = 0;
  std::atomic<bool> input_arrived_{false};

  // Alt+letter and Ctrl combinations are followed by a text event that must not type.
  bool swallow_text_ = false;
};

}  // namespace graf::host
