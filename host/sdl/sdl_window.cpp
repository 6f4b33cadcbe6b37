/*
 * Shows the program's frame in a resizable SDL window and turns the window's events into queued
 * keys and flags. open() keeps pointers to the caller's frame and palette, and present() reads
 * them again for each update, expanding the rows that the pacing reports as changed into a
 * streaming texture. Events are handled in pump() and waitUntil(), which also bring due or pending
 * pictures to the screen. The SDL objects depend on one another, so close() takes them down in the
 * reverse order of their making.
 */
#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/frame/picture_fit.h"
#include "host/frame/program_icon.h"
#include "host/sdl/sdl_keymap.h"
#include "host/text/clipboard_text.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {
namespace {

// Used when the display reports no rate, which SDL gives as 0.
constexpr int kDefaultRefreshHz = 60;
// Time enough for the program to draw its first screen after the window opens.
constexpr Nanos kFirstFrameGrace = std::chrono::milliseconds(4);

}  // namespace

// The snapshot directory is read from `options_`, since the parameter has been moved from by then;
// `options_` must therefore be declared before `snapshots_`.
SdlWindow::SdlWindow(Clock& clock, Streams& streams, SdlWindowOptions options)
    : clock_(clock),
      streams_(streams),
      options_(std::move(options)),
      snapshots_(options_.snapshot_directory) {}

SdlWindow::~SdlWindow() {
  close();
}

// The frame and palette are not copied: both must outlive their use here, until another open()
// replaces them. On a window already open, only the pointers change and the whole picture is
// marked for redrawing.
bool SdlWindow::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  if (isOpen()) {
    pacing_.changedAll();
    return true;
  }
  failure_reason_.clear();
  video_.emplace();
  if (!video_->unavailable().empty()) {
    failure_reason_ = video_->unavailable();
    close();
    return false;
  }

  // A 640x480 picture scaled by a whole number needs no GPU: the software renderer keeps
  // the process small (an OpenGL driver alone costs tens of megabytes). Settings made in
  // the environment still win.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  // The software renderer draws to the window's surface, which SDL might itself put on the GPU;
  // this hint keeps it off there too.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  const int scale = initialScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kFrameWidthPx * scale, kFrameHeightPx * scale, flags);
  // Each step runs only if the one before succeeded, so a failure of any of the three shows as a
  // missing texture below.
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    // SDL reads this hint when a texture is created, so it must be set first.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kFrameWidthPx, kFrameHeightPx);
  }
  if (texture_ == nullptr) {
    // The error text is taken before close(), whose SDL calls could replace it.
    failure_reason_ = std::string("cannot open a window: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kFrameWidthPx / 2, kFrameHeightPx / 2);
  setIcon();
  if (options_.fullscreen) SDL_ShowCursor(SDL_DISABLE);

  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int refresh_hz =
      (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
          ? mode.refresh_rate
          : kDefaultRefreshHz;
  // At 60 Hz the period is 16,666,666 ns. The check above for a rate over 0 also keeps this
  // division from failing.
  pacing_.setRefreshPeriod(Nanos(1'000'000'000 / refresh_hz));
  wake_event_ = SDL_RegisterEvents(1);

  SDL_StartTextInput();
  // A new texture has no defined contents, so the first present must fill every row.
  pacing_.changedAll();
  pacing_.awaitFirstFrame(clock_.now(), kFirstFrameGrace);
  return true;
}

void SdlWindow::setIcon() {
  // The size desktops take for a window's icon and scale from.
  constexpr int kIconSizePx = 64;
  // These pixels must live until the surface is freed, as the surface has no copy.
  std::vector<std::uint8_t> pixels = programIconRgba(kIconSizePx);
  // SDL copies the pixels into the window's icon property; the surface only borrows them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kIconSizePx, kIconSizePx, 32, kIconSizePx * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlWindow::showDocumentName(std::string_view name) {
  // Names typed in the program are code page 437; a name from the command line is the
  // host's own, UTF-8.
  const std::string shown = isUtf8(name) ? std::string(name) : cp437ToUtf8(name);
  const std::string title = shown.empty() ? "graf" : "graf - " + shown;
  // `title_` is kept even with no window, and open() then creates the window with it.
  if (title == title_) return;
  title_ = title;
  if (isOpen()) SDL_SetWindowTitle(window_, title_.c_str());
}

int SdlWindow::initialScale() const {
  // A scale from the options wins. Otherwise the first display is measured, since no window exists
  // yet to tell which one it will be on.
  if (options_.scale > 0) return options_.scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return host::initialScale(0, usable.w, usable.h);
}

// Also cleans up after an open() that failed halfway, hence the null tests. With the pointers
// cleared, a second call does no harm.
void SdlWindow::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  video_.reset();
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // Keys left from this window must not reach the program after a later open().
  queue().clear();
}

void SdlWindow::present() {
  if (!isOpen() || frame_ == nullptr || palette_ == nullptr) return;
  const ChangedRows rows = pacing_.take(clock_.now());
  if (rows.any()) {
    // Only the band of changed rows goes into the texture.
    const SDL_Rect band{0, rows.top(), kFrameWidthPx, rows.end() - rows.top()};
    void* pixels = nullptr;
    int pitch = 0;
    // The locked memory starts at the band's top row, not the texture's, and is write-only, so the
    // whole band has to be written. Rows 16 up to but not including 32 give a band 16 rows high.
    if (SDL_LockTexture(texture_, &band, &pixels, &pitch) == 0) {
      expandRows(*frame_, packPalette(*palette_, PixelLayout::kArgbWord), rows.top(), rows.end(),
                 pixels, pitch);
      SDL_UnlockTexture(texture_);
    }
  }
  // Asked each time because the window may have been resized or gone to full screen.
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const PictureRect fit = pictureRect(out_w, out_h);
  const SDL_Rect dst{fit.x_px, fit.y_px, fit.w_px, fit.h_px};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clears to black whatever the fitted picture leaves uncovered.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::presentIfDue() {
  if (pacing_.dueWhileBusy(clock_.now())) present();
}

void SdlWindow::wakeForInput() {
  // The flag is set before the event is pushed, so a wait woken by the event finds it. The event
  // only ends SDL's wait; handleEvent() ignores its type.
  input_arrived_ = true;
  // 0 means no type has been registered yet, and -1 that SDL had none left; the flag alone must
  // then do.
  if (wake_event_ == 0 || wake_event_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event event{};
  event.type = wake_event_;
  SDL_PushEvent(&event);
}

void SdlWindow::pump() {
  if (!isOpen()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  presentIfDue();
}

void SdlWindow::waitUntil(std::optional<Nanos> deadline, WaitEnds what) {
  // With no window and no deadline there is nothing to wait for, so this returns at once.
  if (!isOpen()) {
    if (deadline) clock_.sleepUntil(*deadline);
    return;
  }
  for (;;) {
    pump();
    if (waitIsOver(what)) return;
    // Reading the flag also clears it, so one arrival ends one wait.
    if (input_arrived_.exchange(false)) return;
    const Nanos now = clock_.now();
    if (deadline && now >= *deadline) return;
    // Whatever was drawn must be on the screen while the program sits waiting.
    if (pacing_.pending()) present();
    int timeout_ms = -1;
    if (deadline) {
      // Rounded up: 0.3 ms left becomes 1 ms, where 0 would make the loop spin until the deadline.
      // The upper bound keeps the count within an int; a longer wait just goes round again.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
      timeout_ms = static_cast<int>(std::clamp<std::int64_t>(left.count(), 1, 1'000'000));
    }
    SDL_Event event;
    // This call removes the event from SDL's queue, so it must be handled here; pump() takes the
    // rest.
    if (SDL_WaitEventTimeout(&event, timeout_ms)) handleEvent(event);
  }
}

void SdlWindow::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the window's close button, and SIGINT
      flags().quit_requested = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        flags().quit_requested = true;
      } else {
        pacing_.changedAll();  // exposed, resized, restored: show the picture again
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      pacing_.changedAll();
      break;
    case SDL_KEYDOWN:
      handleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      // A swallowed key may send no text at all; its release ends the swallowing so that the next
      // character typed is not lost.
      swallow_text_ = false;
      break;
    case SDL_TEXTINPUT:
      if (swallow_text_) {
        swallow_text_ = false;
        break;
      }
      for (const Keystroke key : mapTextInput(event.text.text)) queueKey(key);
      break;
    default:
      break;
  }
}

// Answers true for a clipboard shortcut even when there is nothing to copy or paste, so the key
// never reaches the program as well.
bool SdlWindow::handleClipboardKey(const SDL_KeyboardEvent& event) {
  const Uint16 mod = event.keysym.mod;
  if ((mod & KMOD_ALT) != 0) return false;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool paste = (ctrl && !shift && event.keysym.sym == SDLK_v) ||
                     (!ctrl && shift && event.keysym.scancode == SDL_SCANCODE_INSERT);
  const bool copy = ctrl && shift && event.keysym.sym == SDLK_c;
  if (!paste && !copy) return false;
  // Set before the repeat test, so text from a held key is swallowed too.
  swallow_text_ = true;
  if (event.repeat != 0) return true;  // once per press, as Print Screen
  if (copy && text_rows_) {
    SDL_SetClipboardText(copiedText(text_rows_).c_str());
  } else if (paste && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    // Typed keys in the queue: the editor takes them in its batches, within its limit.
    for (const char code : pastedKeys(text != nullptr ? text : "")) {
      // A char may be signed: code 0x84 would be -124 there, and the cast makes it 132 again.
      queueKey({static_cast<std::uint8_t>(code), 0});
    }
    SDL_free(text);
  }
  return true;
}

void SdlWindow::handleKeyDown(const SDL_KeyboardEvent& event) {
  if (handleClipboardKey(event)) return;
  const KeyPress press = mapKeyDown(event.keysym, event.repeat != 0);
  swallow_text_ = press.swallow_text;
  if (press.toggle_fullscreen) toggleFullscreen();
  if (press.snapshot) saveSnapshot();
  queuePress(press);
}

void SdlWindow::toggleFullscreen() {
  // Asks the window itself, so the answer also holds when it was opened full screen.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // The cursor changes only if the switch succeeded, so it stays in step with the window.
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  }
  pacing_.changedAll();
}

void SdlWindow::saveSnapshot() {
  if (frame_ == nullptr || palette_ == nullptr) return;
  // Saved from the frame, not the screen, so changes not yet presented are included.
  streams_.writeError(snapshots_.saveWithNote(*frame_, *palette_));
}

}  // namespace graf::host
