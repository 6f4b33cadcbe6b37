/*
 * Shows the frame as text cells in a Windows console and turns the console's key records into key
 * presses. open() takes the console modes, holds the streams and enters the alternate screen;
 * modes_.taken() then serves as the open flag that the other methods test. Changes are only marked
 * in pacing_, so pump() or waitUntil() has to run before present() turns them into cells_ and
 * sends the differences. Keys go the other way, from readInput() through decoder_ into the queue
 * that the waits test.
 */
#include "host/windows/console_screen.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "host/system/end_signals.h"
#include "host/system/windows/wide_names.h"

namespace graf::host {

namespace {

// The alternate screen with a hidden cursor, and back; consoles without an alternate
// screen are cleared on the way out instead.
constexpr const char* kEnter = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr const char* kLeave = "\x1b[0m\x1b[2J\x1b[H\x1b[0 q\x1b[?25h\x1b[?1049l";

// Milliseconds to wait for: no deadline waits without limit, a passed one not at all. The cap of
// 1,000,000 ms may end a wait early, which is harmless because waitUntil() looks at the clock
// again and goes on.
DWORD timeoutMs(std::optional<Nanos> until, Nanos now) {
  if (!until) return INFINITE;
  if (*until <= now) return 0;
  // Rounded up: 300,000 ns left gives 1 ms. Rounded down it would give 0, and the waiting loop
  // would spin until the deadline.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now);
  return static_cast<DWORD>(std::min<std::int64_t>(left.count(), 1'000'000));
}

// An absent time means no limit, so the other one wins; with both absent the result is absent too.
std::optional<Nanos> earliest(std::optional<Nanos> a, std::optional<Nanos> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

// options_ is declared before decomposer_ and so is already filled when the block choice is read
// from it. Without a given choice, ASCII output gets whole cells and any other charset gets
// eighths.
ConsoleScreen::ConsoleScreen(Clock& clock, HeldStreams& streams, const GlyphTable& font,
                             ConsoleScreenOptions options)
    : clock_(clock),
      streams_(streams),
      options_(std::move(options)),
      decomposer_(font, options_.blocks.value_or(options_.charset == Charset::kAscii
                                                     ? BlockElements::kCells
                                                     : BlockElements::kEighths)),
      snapshots_(options_.snapshot_directory),
      modes_(processConsoleModes()) {}

ConsoleScreen::~ConsoleScreen() {
  close();
}

// Keeps pointers to the frame and palette, which later calls of present() read. On a screen
// already open it only swaps them and marks every row, leaving the drawing to the next pump or
// wait.
bool ConsoleScreen::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  if (modes_.taken()) {
    pacing_.changedAll();
    return true;
  }
  // An empty text means the modes were taken. On failure nothing has been written and the streams
  // are not held, so close() has nothing to undo.
  failure_reason_ = modes_.take();
  if (!failure_reason_.empty()) return false;
  streams_.hold();
  write(kEnter);
  // The console's sixteen colours are the user's scheme, not the PC's: the palette's own
  // colours are sent instead.
  writer_.emplace(options_.colours.value_or(ColourDepth::kTrueColour), palette,
                  options_.charset.value_or(Charset::kUtf8));
  // These are set before present() so that the first picture is a full one: screen erased, every
  // row decomposed, cursor state unknown.
  clear_ = true;
  own_cursor_.forget();
  pacing_.changedAll();
  present();
  return true;
}

void ConsoleScreen::showCursor(std::optional<TextCursor> cursor) {
  cursor_ = cursor;
  // The console shows its own cursor in that cell: the painted one is left out.
  decomposer_.setHiddenCursor(cursor);
}

void ConsoleScreen::close() {
  if (!modes_.taken()) return;
  // The sequences go out while the modes taken by open() are still in force, and the streams are
  // released last, when the user's own screen is back.
  write(kLeave);
  modes_.restore();
  streams_.release();
}

// The visible window, not the scroll buffer behind it. Its edges are inclusive, hence the + 1: top
// 0 and bottom 29 are 30 rows. A failed query gives 0x0, which fits() refuses.
ConsoleScreen::Size ConsoleScreen::size() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return {};
  return {info.srWindow.Bottom - info.srWindow.Top + 1,
          info.srWindow.Right - info.srWindow.Left + 1};
}

bool ConsoleScreen::write(const std::string& bytes) {
  // As UTF-16, whatever code page the console was left in.
  const std::wstring wide = utf8ToWide(bytes);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    // At most 32,768 units a call: 100,000 units go out as three full pieces and one of 1,696.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 15));
    // A call that succeeds but writes nothing also counts as failure, or the loop would never end.
    if (WriteConsoleW(out, wide.data() + done, chunk, &written, nullptr) == 0 || written == 0)
      return false;
    done += written;
  }
  return true;
}

void ConsoleScreen::present() {
  if (!modes_.taken() || !writer_ || frame_ == nullptr) return;
  // The marks are used up even if the console is too small. The picture still comes back whole,
  // because too_small_shown_ forces a full decomposition once there is room.
  const ChangedRows rows = pacing_.take(clock_.now());
  const Size now = size();
  std::string out;
  if (!fits(now)) {
    if (!too_small_shown_) {
      std::string line = "graf needs a console of 80x30; this one is " +
                         std::to_string(now.columns) + "x" + std::to_string(now.rows);
      // Cut to the console's width so that it cannot wrap. At 60x20 the 48 characters start at row
      // 11, column 7.
      line.resize(std::min<std::size_t>(line.size(), std::max(now.columns, 1)));
      out = "\x1b[0m\x1b[2J\x1b[" + std::to_string(std::max(now.rows, 1) / 2 + 1) + ";" +
            std::to_string(std::max(now.columns - static_cast<int>(line.size()), 0) / 2 + 1) + "H" +
            line;
      too_small_shown_ = true;
      clear_ = true;
      own_cursor_.hide(out);
    }
  } else {
    if (too_small_shown_ && keys_held_) {
      // What was typed while the screen was hidden is gone: one beep says so.
      out += '\a';
      keys_held_ = false;
    }
    if (clear_ || too_small_shown_) {
      out = "\x1b[0m\x1b[2J";
      // The erase made the writer's record of the screen stale; if it were kept, cells that look
      // unchanged would not be sent again.
      writer_->forget();
      decomposer_.decompose(*frame_, cells_);
      clear_ = false;
      too_small_shown_ = false;
    } else if (rows.any()) {
      decomposer_.decomposeRows(*frame_, rows.top(), rows.end(), cells_);
    }
    // Terminal positions count from 1: a console of 100x40 gives top 6 and left 11, one of exactly
    // 80x30 gives 1 and 1.
    const int top = (now.rows - kTextRows) / 2 + 1, left = (now.columns - kTextColumns) / 2 + 1;
    // Sending cells moves the console's cursor, so own_cursor_ is told whether any were added, and
    // the writer in turn when the cursor was moved.
    const std::size_t before = out.size();
    writer_->appendChanges(cells_, top, left, out);
    if (own_cursor_.append(cursor_, out.size() != before, top, left, out)) writer_->cursorMoved();
  }
  if (!out.empty()) write(out);
}

void ConsoleScreen::readInput(unsigned long timeout_ms) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::array<HANDLE, 2> handles{input, static_cast<HANDLE>(EndSignals::wakeEvent())};
  // The input comes first because the lowest signalled handle is the one reported: WAIT_OBJECT_0
  // means there are records to read. A null event is left out, as it would make the wait fail.
  const DWORD count = handles[1] == nullptr ? 1 : 2;
  if (WaitForMultipleObjects(count, handles.data(), FALSE, timeout_ms) != WAIT_OBJECT_0) return;
  std::array<INPUT_RECORD, 64> records;
  DWORD waiting = 0;
  // ReadConsoleInputW blocks when there are no records, so the count is asked first. Records
  // beyond the 64 stay in the console for the next call.
  if (GetNumberOfConsoleInputEvents(input, &waiting) == 0 || waiting == 0) return;
  DWORD read = 0;
  if (ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &read) == 0)
    return;
  // Hidden while the line asking for room shows, and as soon as the console shrank.
  const bool hidden = too_small_shown_ || !fits(size());
  for (DWORD i = 0; i < read; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // A resize can disturb what is shown, so the next picture is a full one; marking all rows
      // makes sure that one becomes due.
      clear_ = true;
      own_cursor_.forget();
      pacing_.changedAll();
    } else if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      for (const KeyPress& press : decoder_.decode({.key_down = key.bKeyDown != 0,
                                   .repeat_count = key.wRepeatCount,
                                   .virtual_key = key.wVirtualKeyCode,
                                   .scan_code = key.wVirtualScanCode,
                                   .unicode_char = key.uChar.UnicodeChar,
                                   .control_key_state = key.dwControlKeyState})) {
        // Only the break (a press of its own) still acts: a program nobody can see must be
        // able to end.
        if (hidden && (press.key || press.pause_press || press.echo_press || press.snapshot)) {
          keys_held_ = true;
          continue;
        }
        if (press.snapshot && frame_ != nullptr && palette_ != nullptr)
          streams_.writeError(snapshots_.saveWithNote(*frame_, *palette_));
        queuePress(press);
      }
    }
  }
}

// Never blocks: reads what is there, reports a caught end signal, and draws only when pacing_
// allows it for a busy program.
void ConsoleScreen::pump() {
  if (!modes_.taken()) return;
  readInput(0);
  flags().end_signal = EndSignals::caught();
  if (pacing_.dueWhileBusy(clock_.now())) present();
}

// Each round pumps, tests the reasons to stop, then draws or sleeps. On a closed screen no key can
// come, so it only sleeps to the deadline, or returns at once without one.
void ConsoleScreen::waitUntil(std::optional<Nanos> deadline, WaitEnds what) {
  if (!modes_.taken()) {
    if (deadline) clock_.sleepUntil(*deadline);
    return;
  }
  for (;;) {
    pump();
    // The end signals' event stays set: the program is ending.
    if (waitIsOver(what) || EndSignals::caught() != 0) return;
    const Nanos now = clock_.now();
    if (deadline && now >= *deadline) return;
    std::optional<Nanos> wake = deadline;
    if (pacing_.pending()) {
      if (pacing_.due(now)) {
        present();
        continue;
      }
      // Changes that are not due yet shorten the sleep to one refresh period, so they are not left
      // unseen until the deadline.
      wake = earliest(wake, now + pacing_.refreshPeriod());
    }
    readInput(timeoutMs(wake, now));
  }
}

}  // namespace graf::host
