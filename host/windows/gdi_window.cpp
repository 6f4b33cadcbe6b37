/*
 * Shows the frame in a Win32 window and turns the window's messages into key presses and flags.
 * pump() dispatches the messages to windowProc, which finds the object in the window's user data
 * and calls handleMessage(); the queue and flags filled there are what waitUntil() tests. For
 * drawing, present() expands the changed rows of the frame into pixels_, and draw() stretches
 * pixels_ onto the window, so a repaint asked for by Windows needs no look at the frame. A null
 * window_ means closed, and most work is skipped then.
 */
#include "host/windows/gdi_window.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

#include "host/frame/picture_fit.h"
#include "host/system/end_signals.h"
#include "host/system/windows/wide_names.h"
#include "host/text/clipboard_text.h"
#include "host/text/unicode_to_cp437.h"
#include "host/windows/win32_keymap.h"

namespace graf::host {
namespace {

constexpr wchar_t kWindowClass[] = L"graf";
constexpr int kDefaultRefreshHz = 60;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
// The icon in the program's resources (graf.rc).
constexpr int kIconResource = 1;

// The header keeps its handles as void* so that it does not need windows.h.
HWND hwnd(void* window) {
  return static_cast<HWND>(window);
}

// CreateWindowExW hands over the object's pointer in WM_NCCREATE, and it is stored for all later
// messages. Messages before that, or after close() has cleared it, get the default handling, as do
// those answered with -1. Messages sent during creation reach the object while window_ is still
// null.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<GdiWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  const LRESULT handled = static_cast<LRESULT>(self->handleMessage(message, wparam, lparam));
  if (handled != -1) return handled;
  return DefWindowProcW(window, message, wparam, lparam);
}

// Registers once per process, on the first call; later calls return the remembered result, a
// failure included.
bool registerClass() {
  static const bool registered = [] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    // Any change of size invalidates the whole client area, because the centred picture moves with
    // it.
    c.style = CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = windowProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(kIconResource));
    if (c.hIcon == nullptr) c.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = kWindowClass;
    return RegisterClassExW(&c) != 0;
  }();
  return registered;
}

// GetKeyState gives the state as of the message being handled, not of this instant, so a modifier
// let go shortly after the key still counts. The high bit means held down; the low bit, used for
// Num Lock, means switched on.
bool down(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

// A console that no other program shares was made for graf alone (it was started from
// Explorer): it would stand empty beside the window, so it goes once the window shows.
// A console graf was started from (a Command Prompt) stays.
void releaseOwnConsole() {
  // Two slots are enough: with more processes the call still returns their number, and without a
  // console it returns 0, so 1 means graf alone.
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

Win32KeyState keyState() {
  return {.shift = down(VK_SHIFT),
          .left_ctrl = down(VK_LCONTROL),
          .right_ctrl = down(VK_RCONTROL),
          .left_alt = down(VK_LMENU),
          .right_alt = down(VK_RMENU),
          .num_lock = (GetKeyState(VK_NUMLOCK) & 1) != 0};
}

}  // namespace

// The event resets itself, so one SetEvent ends one wait. pixels_ starts as zeros, which lets a
// paint that comes before the first present() show black.
GdiWindow::GdiWindow(Clock& clock, Streams& streams, GdiWindowOptions options)
    : clock_(clock),
      streams_(streams),
      options_(std::move(options)),
      snapshots_(options_.snapshot_directory),
      input_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      pixels_(static_cast<std::size_t>(kFrameWidthPx) * kFrameHeightPx) {}

GdiWindow::~GdiWindow() {
  close();
  // The event belongs to the object, not to the window: wakeForInput() can be called before open()
  // and after close().
  if (input_event_ != nullptr) CloseHandle(input_event_);
}

bool GdiWindow::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  if (isOpen()) {
    pacing_.changedAll();
    return true;
  }
  failure_reason_.clear();
  if (!registerClass()) {
    failure_reason_ =
        "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // The client area at the scale, the frame and title around it.
  RECT work{0, 0, kFrameWidthPx, kFrameHeightPx};
  // If the call fails, the work area stays at the frame's own size set above.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT border{0, 0, 0, 0};
  // Adjusting an empty rectangle leaves just the thickness of the frame and title: left -8 and
  // right 8 make a border_w of 16.
  AdjustWindowRect(&border, kWindowedStyle, FALSE);
  const int border_w = border.right - border.left, border_h = border.bottom - border.top;
  const int work_w = static_cast<int>(work.right - work.left);
  const int work_h = static_cast<int>(work.bottom - work.top);
  // With a work area of 1920x1040 and a border of 16x39, 1904x1001 remains, where scale 2
  // (1280x960) is the largest that fits. The window is then 1296x999 and is placed at 312, 20.
  const int scale = initialScale(options_.scale, work_w - border_w, work_h - border_h);
  const int width = kFrameWidthPx * scale + border_w, height = kFrameHeightPx * scale + border_h;
  // A window larger than the work area starts at its top left corner, keeping the title bar within
  // reach. The last argument is the pointer that windowProc picks up.
  window_ = CreateWindowExW(0, kWindowClass, utf8ToWide(title_).c_str(), kWindowedStyle,
                            static_cast<int>(work.left) + std::max(0, (work_w - width) / 2),
                            static_cast<int>(work.top) + std::max(0, (work_h - height) / 2), width,
                            height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) {
    failure_reason_ = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  HDC screen = GetDC(nullptr);
  const int refresh_hz = screen != nullptr ? GetDeviceCaps(screen, VREFRESH) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // A rate of 0 or 1 stands for the hardware's default and tells nothing, so 60 Hz is assumed:
  // 16,666,666 ns.
  pacing_.setRefreshPeriod(
      Nanos(1'000'000'000 / (refresh_hz > 1 ? refresh_hz : kDefaultRefreshHz)));
  ShowWindow(hwnd(window_), SW_SHOWNORMAL);
  SetForegroundWindow(hwnd(window_));
  releaseOwnConsole();
  // Comes after the window is shown at its normal size, since that placement is what
  // toggleFullscreen() saves for the way back.
  if (options_.fullscreen) toggleFullscreen();
  pacing_.changedAll();
  present();
  return true;
}

void GdiWindow::close() {
  if (window_ != nullptr) {
    // Cleared first, so that the messages DestroyWindow sends no longer reach this object.
    SetWindowLongPtrW(hwnd(window_), GWLP_USERDATA, 0);
    DestroyWindow(hwnd(window_));
  }
  window_ = nullptr;
  // Keys not yet taken go with the window.
  queue().clear();
}

void GdiWindow::showDocumentName(std::string_view name) {
  // Names typed in the program are code page 437; a name from the command line is the
  // host's own, UTF-8.
  const std::string shown = isUtf8(name) ? std::string(name) : cp437ToUtf8(name);
  const std::string title = shown.empty() ? "graf" : "graf - " + shown;
  // The title is kept while no window is open, and open() uses it.
  if (title == title_) return;
  title_ = title;
  if (isOpen()) SetWindowTextW(hwnd(window_), utf8ToWide(title_).c_str());
}

// Paints the whole client area from pixels_, for present() and WM_PAINT alike.
void GdiWindow::draw(void* device_context) {
  HDC dc = static_cast<HDC>(device_context);
  RECT client{};
  GetClientRect(hwnd(window_), &client);
  const PictureRect fit = pictureRect(client.right, client.bottom);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kFrameWidthPx;
  info.bmiHeader.biHeight = -kFrameHeightPx;  // top-down, as the frame is
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Whole pixels only: a scaled picture stays sharp.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, fit.x_px, fit.y_px, fit.w_px, fit.h_px, 0, 0, kFrameWidthPx, kFrameHeightPx,
                pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  // The border around the picture is black.
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Four bands that overlap neither each other nor the picture, so nothing is painted twice and
  // seen to flicker. A 640x480 picture at 30, 10 in a 700x500 client area leaves two bands of
  // 700x10 and two of 30x480; empty bands are skipped.
  const RECT bands[] = {
      {0, 0, client.right, fit.y_px},
      {0, fit.y_px + fit.h_px, client.right, client.bottom},
      {0, fit.y_px, fit.x_px, fit.y_px + fit.h_px},
      {fit.x_px + fit.w_px, fit.y_px, client.right, fit.y_px + fit.h_px},
  };
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
}

// The whole picture goes to the window even when no row changed, as after a resize only the border
// may be new.
void GdiWindow::present() {
  if (!isOpen() || frame_ == nullptr || palette_ == nullptr) return;
  const ChangedRows rows = pacing_.take(clock_.now());
  // Just the changed rows are converted, each to its own place: a change from row 100 on is
  // written from index 64,000 of pixels_.
  if (rows.any()) {
    // The palette's 0xAARRGGBB words are the bytes B, G, R, A of a 32-bit DIB.
    expandRows(*frame_, packPalette(*palette_, PixelLayout::kArgbWord), rows.top(), rows.end(),
               pixels_.data() + static_cast<std::size_t>(rows.top()) * kFrameWidthPx,
               kFrameWidthPx * 4);
  }
  if (HDC dc = GetDC(hwnd(window_))) {
    draw(dc);
    ReleaseDC(hwnd(window_), dc);
  }
}

void GdiWindow::wakeForInput() {
  // The flag goes up before the event. The other way round, a wait could wake, find no flag and
  // sleep again with the event already used up.
  input_arrived_ = true;
  SetEvent(input_event_);
}

// Takes the messages of all windows of this thread until none is left. TranslateMessage queues the
// character behind its key message, so handleKeyDown() has set swallow_text_ by the time the
// character arrives.
void GdiWindow::pump() {
  if (!isOpen()) return;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (pacing_.due(clock_.now())) present();
}

// Each round empties the message queue, tests the reasons to stop, draws what is pending and
// sleeps until something new comes.
void GdiWindow::waitUntil(std::optional<Nanos> deadline, WaitEnds what) {
  if (!isOpen()) {
    if (deadline) clock_.sleepUntil(*deadline);
    return;
  }
  for (;;) {
    pump();
    if (waitIsOver(what) || EndSignals::caught() != 0) return;
    // Reading also lowers the flag, so one wakeForInput() ends one wait, including a call made
    // before the wait began.
    if (input_arrived_.exchange(false)) return;
    const Nanos now = clock_.now();
    if (deadline && now >= *deadline) return;
    // Whatever was drawn must be on the screen while the program sits waiting.
    if (pacing_.pending()) present();
    DWORD timeout_ms = INFINITE;
    if (deadline) {
      // Rounded up so as not to wake just short of the deadline. When the cap of 1,000,000 ms cuts
      // the wait, the loop starts another.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
      timeout_ms = static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 1, 1'000'000));
    }
    HANDLE handles[2] = {input_event_, EndSignals::wakeEvent()};
    const DWORD count = handles[1] != nullptr ? 2 : 1;
    // Which handle or message woke it does not matter: the next round tests everything again.
    MsgWaitForMultipleObjects(count, handles, FALSE, timeout_ms, QS_ALLINPUT);
  }
}

// Returns the message's result, or -1 to have windowProc pass it on to Windows.
long long GdiWindow::handleMessage(unsigned message, unsigned long long wparam, long long lparam) {
  switch (message) {
    case WM_CLOSE:  // the close button, Alt+F4
      // The window stays until the program itself calls close(); this only asks it to end.
      flags().quit_requested = true;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint marks the area as painted; without it Windows would send WM_PAINT again and
      // again.
      HDC dc = BeginPaint(hwnd(window_), &paint);
      draw(dc);
      EndPaint(hwnd(window_), &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the picture and its border cover everything
    case WM_SIZE:
    case WM_DISPLAYCHANGE:
      pacing_.changedAll();
      return -1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window, as everywhere on Windows.
      if (message == WM_SYSKEYDOWN && wparam == VK_F4 && down(VK_MENU)) return -1;
      handleKeyDown(wparam, lparam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // A swallowed key may produce no character, as Shift+Insert does; ending the swallowing at
      // the release keeps the next key's text from being lost.
      swallow_text_ = false;
      // Windows often sends Print Screen only as it is let go.
      if (wparam == VK_SNAPSHOT && !snapshot_key_down_)
        handleKeyDown(wparam, lparam & ~(1LL << 30));
      // handleKeyDown() raised the flag, from the press or from the line above; lowering it here
      // lets the next Print Screen count as new.
      if (wparam == VK_SNAPSHOT) snapshot_key_down_ = false;
      return 0;
    case WM_CHAR:
      handleCharacter(static_cast<wchar_t>(wparam));
      return 0;
    case WM_SYSCHAR:  // Alt with a key: the extended key came already; no menu, no beep
      return 0;
    default:
      return -1;
  }
}

void GdiWindow::handleKeyDown(unsigned long long wparam, long long lparam) {
  // Bits 16 to 23 of lparam hold the scan code and bit 24 marks the extended keys: 0x01480001 is
  // scan code 0x48, extended, the grey Up arrow.
  const Win32Key key{.virtual_key = static_cast<unsigned>(wparam),
                     .scan_code = static_cast<unsigned>((lparam >> 16) & 0xFF),
                     .extended = ((lparam >> 24) & 1) != 0};
  // Bit 30 says the key was down before. Releases have it set too, which is why WM_KEYUP clears it
  // before passing on a Print Screen.
  const bool repeat = ((lparam >> 30) & 1) != 0;
  if (key.virtual_key == VK_SNAPSHOT) snapshot_key_down_ = true;
  // Asked before the mapping, so that a paste or copy key does not also reach the program as a key
  // press.
  if (handleClipboardKey(key.virtual_key, repeat)) return;
  const KeyPress press = mapKeyDown(key, keyState(), repeat);
  swallow_text_ = press.swallow_text;
  if (press.toggle_fullscreen) toggleFullscreen();
  if (press.snapshot) saveSnapshot();
  queuePress(press);
}

// Takes one UTF-16 unit at a time; a character outside the basic plane comes as two messages, with
// the first half kept in high_surrogate_.
void GdiWindow::handleCharacter(wchar_t unit) {
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  char32_t ch = unit;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    // A second half without a first one is dropped.
    if (high_surrogate_ == 0) return;
    // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    ch = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
  }
  high_surrogate_ = 0;
  // Characters for which the mapping has no key are ignored.
  if (const auto key = mapTypedCharacter(ch)) queueKey(*key);
}

bool GdiWindow::handleClipboardKey(unsigned virtual_key, bool repeat) {
  // AltGr arrives as Ctrl with Alt, so characters typed with it must not be taken for a paste or
  // copy.
  if (down(VK_MENU)) return false;
  const bool ctrl = down(VK_CONTROL), shift = down(VK_SHIFT);
  const bool paste_key =
      (ctrl && !shift && virtual_key == 'V') || (!ctrl && shift && virtual_key == VK_INSERT);
  const bool copy_key = ctrl && shift && virtual_key == 'C';
  if (!paste_key && !copy_key) return false;
  // Ctrl+V also produces a control character, which must not be typed. This is set before the
  // repeat test because a held key sends that character again each time.
  swallow_text_ = true;
  if (repeat) return true;  // once per press, as Print Screen
  if (copy_key) {
    copy();
  } else {
    paste();
  }
  return true;
}

// Does nothing when another program has the clipboard open. The text is copied out before
// CloseClipboard, as the data belongs to the clipboard and may not be used afterwards.
void GdiWindow::paste() {
  if (!OpenClipboard(hwnd(window_))) return;
  std::string utf8;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      utf8 = wideToUtf8(text);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // Typed keys in the queue: the editor takes them in its batches, within its limit.
  for (const char code : pastedKeys(utf8)) queueKey({static_cast<std::uint8_t>(code), 0});
}

void GdiWindow::copy() {
  if (!text_rows_) return;
  std::wstring text;
  // Windows programs expect CR LF between lines.
  for (const wchar_t c : utf8ToWide(copiedText(text_rows_))) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  // The clipboard requires movable memory and a closing zero: "ab", a line break and "cd" become 6
  // units, so 7 are allocated, 14 bytes.
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (data == nullptr) return;
  auto* into = static_cast<wchar_t*>(GlobalLock(data));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, into);
  GlobalUnlock(data);
  if (OpenClipboard(hwnd(window_))) {
    EmptyClipboard();
    // After success the system owns the memory, so the pointer is cleared; in the other cases it
    // is still ours and is freed below.
    if (SetClipboardData(CF_UNICODETEXT, data) != nullptr) data = nullptr;
    CloseClipboard();
  }
  if (data != nullptr) GlobalFree(data);
}

// Full screen is the same window without a frame, laid over the monitor it is mostly on. The
// placement saved on the way in also records whether the window was maximised, and brings that
// back.
void GdiWindow::toggleFullscreen() {
  HWND window = hwnd(window_);
  if (!fullscreen_) {
    windowed_placement_.resize(sizeof(WINDOWPLACEMENT));
    auto* placement = reinterpret_cast<WINDOWPLACEMENT*>(windowed_placement_.data());
    placement->length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(window, placement);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& r = monitor.rcMonitor;
    // A new style takes effect on the frame only with SWP_FRAMECHANGED.
    SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    // ShowCursor keeps a count, so this call and the one on the way back must stay paired.
    ShowCursor(FALSE);
  } else {
    SetWindowLongPtrW(window, GWL_STYLE, kWindowedStyle | WS_VISIBLE);
    if (!windowed_placement_.empty())
      SetWindowPlacement(window, reinterpret_cast<WINDOWPLACEMENT*>(windowed_placement_.data()));
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    ShowCursor(TRUE);
  }
  fullscreen_ = !fullscreen_;
  pacing_.changedAll();
}

// Saves from the frame itself, so the window's scale and border play no part. The note about the
// outcome goes to the error stream.
void GdiWindow::saveSnapshot() {
  if (frame_ == nullptr || palette_ == nullptr) return;
  streams_.writeError(snapshots_.saveWithNote(*frame_, *palette_));
}

}  // namespace graf::host
