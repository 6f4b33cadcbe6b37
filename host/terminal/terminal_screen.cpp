#include "host/terminal/terminal_screen.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "host/system/end_signals.h"
#include "host/terminal/terminal_keys.h"
#include "host/text/clipboard_text.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {
namespace {

// Bytes of one sequence that arrive further apart than this are keys of their own (a
// lone Esc); long enough for a sequence split over a slow link.
constexpr Nanos kEscapeTimeout = std::chrono::milliseconds(100);
// How long the terminal may take to answer the queries; a silent one costs this once.
constexpr Nanos kAnswerTimeout = std::chrono::milliseconds(400);
// How long a program still drawing its first screen may keep it to itself.
constexpr Nanos kFirstFrameGrace = std::chrono::milliseconds(1);

constexpr const char* kAlternateScreen = "\x1b[?1049h\x1b[?25l";
constexpr const char* kPrimaryScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr const char* kKittyPush = "\x1b[>1u";  // disambiguate escape codes
constexpr const char* kKittyPop = "\x1b[<u";
constexpr const char* kSyncBegin = "\x1b[?2026h";
constexpr const char* kSyncEnd = "\x1b[?2026l";
constexpr const char* kCursorHidden = "\x1b[?25l";
constexpr const char* kClearedScreen = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";
constexpr const char* kBracketedPasteOn = "\x1b[?2004h";
constexpr const char* kBracketedPasteOff = "\x1b[?2004l";
constexpr const char* kModifyOtherKeysOn = "\x1b[>4;1m";

int timeoutMs(std::optional<Nanos> until, Nanos now) {
  if (!until) return -1;
  if (*until <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now);
  return static_cast<int>(std::min<std::int64_t>(left.count(), 1'000'000));
}

const char* environment(const char* name) {
  return std::getenv(name);
}

std::optional<Nanos> earliest(std::optional<Nanos> a, std::optional<Nanos> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

TerminalScreen::TerminalScreen(Clock& clock, HeldStreams& streams, const GlyphTable& font,
                               TerminalScreenOptions options)
    : clock_(clock),
      streams_(streams),
      decomposer_(font, blockElementsFor(environment)),
      options_(std::move(options)),
      snapshots_(options_.snapshot_directory) {}

TerminalScreen::~TerminalScreen() {
  close();
}

bool TerminalScreen::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  if (session_.isOpen()) {
    pacing_.changedAll();
    return true;
  }
  failure_reason_.clear();
  // Refused before a byte is sent: a dumb terminal would show the escapes as text.
  profile_ = profileFromEnvironment(environment);
  if (!profile_.refusal.empty()) {
    failure_reason_ = profile_.refusal;
    return false;
  }
  if (!session_.open()) {
    failure_reason_ = terminalStreamsRefusal();
    if (failure_reason_.empty()) failure_reason_ = "the terminal cannot be put into raw mode";
    return false;
  }
  streams_.hold();
  charset_ = options_.charset.value_or(charsetOfLocale(environment));
  std::string restore;
  const std::string enter = chooseModes(restore);
  session_.setModes(enter, restore);
  session_.enter();
  // The width probe only matters where UTF-8 is sent at all.
  askFeatures(charset_ == Charset::kUtf8, options_.drawing != TerminalDrawing::kCells);
  if (features_.wide_ambiguous() && !options_.charset) charset_ = Charset::kAscii;
  std::string modes = enter;
  // Push only the modes that will be popped.
  if (features_.kitty_keys) {
    modes += kKittyPush;
    restore = kKittyPop + restore;
    session_.write(kKittyPush);
  } else if (features_.modify_other_keys) {
    // Level 1 reports the combinations that have no other form; given back as it was.
    modes += kModifyOtherKeysOn;
    restore = "\x1b[>4;" + std::to_string(*features_.modify_other_keys) + "m" + restore;
    session_.write(kModifyOtherKeysOn);
  }
  session_.setModes(modes, restore);
  writer_.emplace(chooseColourDepth(environment, features_, options_.colours, profile_.colours),
                  palette, charset_, profile_.back_colour_erase);
  decomposer_.setBlocks(options_.blocks.value_or(
      charset_ == Charset::kAscii ? BlockElements::kCells : blockElementsFor(environment)));
  noteCharset();
  const std::optional<GraphicsLimit> limit = features_.graphics_limit;
  const bool limit_too_small = limit && !limit->holdsFrame();
  pixels_ = options_.drawing != TerminalDrawing::kCells && features_.sixel && !limit_too_small;
  if (options_.drawing == TerminalDrawing::kPixels && !pixels_) {
    // Printed after the restore, with the rest of what was held.
    streams_.writeError(
        !features_.sixel
            ? "graf: this terminal does not show sixel graphics; the screen was drawn as cells\n"
            : "graf: this terminal shows sixel images of at most " + std::to_string(limit->width) +
                  "x" + std::to_string(limit->height) +
                  " pixels, fewer than the screen's 640x480; the screen was drawn as cells\n");
  }
  takeCellSize();
  clear_ = true;
  pacing_.changedAll();
  // Not the empty frame now and the banner a refresh later: the first screen the program
  // draws, as soon as it waits.
  pacing_.awaitFirstFrame(clock_.now(), kFirstFrameGrace);
  return true;
}

std::string TerminalScreen::chooseModes(std::string& restore) const {
  std::string enter;
  if (profile_.alternate_screen) {
    enter = kAlternateScreen;
    restore = kPrimaryScreen;
  } else {
    // No alternate screen to go back from: what graf drew is cleared instead.
    enter = kCursorHidden;
    restore = kClearedScreen;
  }
  enter += kBracketedPasteOn;
  restore = kBracketedPasteOff + restore;
  // Some terminals (st) send Ins, Del and Ctrl+End as editing commands unless it is on.
  enter += profile_.keypad_on;
  restore = profile_.keypad_off + restore;
  if (profile_.cursor_shapes) restore = OwnCursor::kDefaultShape + restore;
  return enter;
}

void TerminalScreen::noteCharset() {
  if (charset_ == Charset::kUtf8 || options_.charset) return;
  streams_.writeError(
      features_.wide_ambiguous()
          ? "graf: this terminal draws box drawing characters two cells wide; the screen was "
            "drawn in ASCII (--terminal-charset=utf8 to draw them anyway)\n"
          : "graf: the locale's character set is not UTF-8; the screen was drawn in ASCII "
            "(--terminal-charset=utf8 to draw in UTF-8)\n");
}

void TerminalScreen::takeCellSize() {
  const TerminalSize size = session_.size();
  const CellSize cell =
      chooseCellSize(features_, size.rows, size.columns, size.x_pixels, size.y_pixels);
  if (cell == cell_) return;
  cell_ = cell;
  clear_ = true;
  pacing_.changedAll();
}

void TerminalScreen::askFeatures(bool width_probe, bool graphics) {
  if (width_probe) decoder_.expectPositionReport();
  session_.write(featureQueries(width_probe, graphics));
  const Nanos until = clock_.now() + kAnswerTimeout;
  while (!features_.answered && !session_.restored()) {
    const Nanos now = clock_.now();
    if (now >= until) break;
    readInput(timeoutMs(until, now));
  }
}

void TerminalScreen::close() {
  if (!session_.isOpen()) return;
  session_.close();
  queue().clear();
  if (const std::string captured = session_.takeCapturedError(); !captured.empty()) {
    streams_.writeError(captured);
  }
  streams_.release();
}

void TerminalScreen::ringBell() {
  bell_ = true;
  session_.wake();
}

void TerminalScreen::readInput(int timeout_ms) {
  std::array<pollfd, 2> fds{pollfd{session_.inputFd(), POLLIN, 0},
                            pollfd{session_.wakeFd(), POLLIN, 0}};
  if (::poll(fds.data(), fds.size(), timeout_ms) <= 0) return;
  if (fds[1].revents != 0) session_.drainWake();
  // Continued after a stop: the wake pipe says so before any byte is taken.
  if (session_.takeResumed()) {
    discardTypedWhileStopped();
    return;
  }
  if (fds[0].revents == 0) return;
  std::array<char, 4096> bytes{};
  const ssize_t n = ::read(session_.inputFd(), bytes.data(), bytes.size());
  if (n <= 0) {
    // The terminal is gone (hung up): no key can ever come.
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) flags().quit_requested = true;
    return;
  }
  // Hidden while the line asking for room shows, and as soon as the terminal shrank.
  hidden_ = too_small_shown_ || !fits(session_.size());
  for (const TerminalInput& in : decoder_.feed({bytes.data(), static_cast<std::size_t>(n)})) {
    handle(in);
  }
  escape_deadline_.reset();
  if (decoder_.pending()) escape_deadline_ = clock_.now() + kEscapeTimeout;
}

void TerminalScreen::handle(const TerminalInput& in) {
  if (in.kind == TerminalInput::Kind::kReply) {
    features_.take(in.reply);
    // A cell size asked again after a resize (a new font) scales the pixels anew.
    if (pixels_ && in.reply.final == 't') takeCellSize();
    return;
  }
  if (in.kind == TerminalInput::Kind::kPaste) {
    handlePaste(in.pasted);
    return;
  }
  const TerminalKeyPress press = terminalKeyPress(in);
  if (press.suspend) session_.suspend();
  // Only the break (a press of its own) still acts: a program nobody can see must be able
  // to end.
  if (hidden_ && (press.key || press.pause_press || press.echo_press || press.snapshot)) {
    keys_held_ = true;
    return;
  }
  if (press.snapshot) saveSnapshot();
  queuePress(press);
}

void TerminalScreen::handlePaste(const std::string& pasted) {
  if (hidden_) {
    keys_held_ = true;
    return;
  }
  // The window's clipboard rule: the first line, as far as an answer takes it; what is
  // left out is told by one beep.
  const std::string keys = pastedKeys(pasted);
  const std::size_t line_end = std::min(pasted.find_first_of("\r\n"), pasted.size());
  std::string_view rest = std::string_view(pasted).substr(line_end);
  // The line's own end is no line more.
  if (rest == "\r\n" || rest == "\n" || rest == "\r") rest = {};
  const bool cut =
      !rest.empty() ||
      utf8ToTypedCp437(std::string_view(pasted).substr(0, line_end)).size() > kMaxPastedKeys;
  for (const char code : keys) queueKey({static_cast<std::uint8_t>(code), 0});
  if (cut) ringBell();
}

void TerminalScreen::discardTypedWhileStopped() {
  // What waits was typed while graf was stopped, at a screen nobody saw.
  std::array<char, 4096> bytes{};
  bool any = false;
  pollfd in{session_.inputFd(), POLLIN, 0};
  while (::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0) {
    const ssize_t n = ::read(session_.inputFd(), bytes.data(), bytes.size());
    if (n <= 0) {
      // The terminal went away while graf was stopped.
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) flags().quit_requested = true;
      break;
    }
    any = true;
  }
  if (any) ringBell();
}

bool TerminalScreen::fits(const TerminalSize& size) const {
  if (pixels_)
    return placePixels(cell_, size.rows, size.columns, features_.graphics_limit).scale > 0;
  return size.rows >= kTextRows && size.columns >= kTextColumns;
}

std::string TerminalScreen::tooSmallLine(const TerminalSize& size) const {
  int rows = kTextRows, columns = kTextColumns;
  std::string what;
  if (pixels_) {
    const PixelPlacement placed =
        placePixels(cell_, size.rows, size.columns, features_.graphics_limit);
    rows = placed.rows_needed;
    columns = placed.columns_needed;
    what = " for its pixels";
  }
  return "graf needs a terminal of " + std::to_string(columns) + "x" + std::to_string(rows) + what +
         " (this one is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
}

void TerminalScreen::showCursor(std::optional<TextCursor> cursor) {
  cursor_ = cursor;
  if (profile_.cursor_shapes) decomposer_.setHiddenCursor(cursor);
}

void TerminalScreen::saveSnapshot() {
  if (frame_ == nullptr || palette_ == nullptr) return;
  streams_.writeError(snapshots_.saveWithNote(*frame_, *palette_));
}

void TerminalScreen::present() {
  if (!session_.isOpen() || !writer_ || frame_ == nullptr) return;
  const ChangedRows rows = pacing_.take(clock_.now());
  const TerminalSize size = session_.size();
  std::string out;
  bool cells_sent = false;
  if (!fits(size)) {
    if (!too_small_shown_) {
      const std::string line = tooSmallLine(size);
      const std::string shown = line.substr(0, static_cast<std::size_t>(std::max(size.columns, 1)));
      out = "\x1b[0m\x1b[2J\x1b[" + std::to_string(std::max(size.rows, 1) / 2 + 1) + ";" +
            std::to_string(std::max(size.columns - static_cast<int>(shown.size()), 0) / 2 + 1) +
            "H" + shown;
      too_small_shown_ = true;
      clear_ = true;
      own_cursor_.hide(out);
    }
  } else {
    if (too_small_shown_ && keys_held_) {
      // What was typed while the screen was hidden is gone: one beep says so.
      bell_ = true;
      keys_held_ = false;
    }
    if (pixels_) {
      appendPixels(rows, size, out);
    } else {
      if (clear_ || too_small_shown_) {
        writer_->forget();
        decomposer_.decompose(*frame_, cells_);
        clear_ = false;
        too_small_shown_ = false;
      } else if (rows.any()) {
        decomposer_.decomposeRows(*frame_, rows.top(), rows.end(), cells_);
      }
      const std::size_t before = out.size();
      writer_->appendChanges(cells_, (size.rows - kTextRows) / 2 + 1,
                             (size.columns - kTextColumns) / 2 + 1, out);
      cells_sent = out.size() != before;
      appendCursor(cells_sent, size, out);
    }
  }
  if (bell_.exchange(false)) out += '\a';
  if (out.empty()) return;
  if (features_.synchronized) out = kSyncBegin + out + kSyncEnd;
  if (session_.write(out)) bytes_sent_ += static_cast<long>(out.size());
}

void TerminalScreen::appendCursor(bool cells_sent, const TerminalSize& size, std::string& out) {
  if (own_cursor_.append(profile_.cursor_shapes ? cursor_ : std::nullopt, cells_sent,
                         (size.rows - kTextRows) / 2 + 1, (size.columns - kTextColumns) / 2 + 1,
                         out)) {
    writer_->cursorMoved();
  }
}

void TerminalScreen::appendPixels(const ChangedRows& rows, const TerminalSize& size,
                                  std::string& out) {
  ChangedRows sent = rows;
  if (clear_ || too_small_shown_) {
    // What the terminal showed around the image goes, in the frame's black; the image is
    // sent whole.
    out += "\x1b[0;40m\x1b[2J";
    sent.addAll();
    clear_ = false;
    too_small_shown_ = false;
  }
  if (!sent.any()) return;
  const PixelPlacement placed =
      placePixels(cell_, size.rows, size.columns, features_.graphics_limit);
  out += "\x1b[" + std::to_string(placed.top) + ";" + std::to_string(placed.left) + "H";
  appendSixel(*frame_, *palette_, placed.scale, sent, out);
}

void TerminalScreen::pump() {
  if (!session_.isOpen()) return;
  readInput(0);
  if (escape_deadline_ && clock_.now() >= *escape_deadline_) {
    escape_deadline_.reset();
    for (const TerminalInput& in : decoder_.timeout()) handle(in);
  }
  if (session_.takeRedraw()) {
    // Resized or resumed: everything again, at the new size, the cursor's shape too.
    clear_ = true;
    own_cursor_.forget();
    pacing_.changedAll();
    if (pixels_) {
      session_.write(kCellSizeQuery);
      takeCellSize();
    }
  }
  // Once caught it stays: the program is ending, whatever it meets on the way.
  flags().end_signal = session_.endSignal();
  if (pacing_.dueWhileBusy(clock_.now()) || bell_.load()) present();
}

void TerminalScreen::noteLateFlags(KeyFlags& flags) {
  // A signal that came after the terminal was given back still ends the run with its
  // status; the process's own handler (installed before ours) saw it then.
  if (flags.end_signal == 0) flags.end_signal = session_.endSignal();
  if (flags.end_signal == 0) flags.end_signal = EndSignals::caught();
}

void TerminalScreen::waitUntil(std::optional<Nanos> deadline, WaitEnds what) {
  if (!session_.isOpen()) {
    if (deadline) clock_.sleepUntil(*deadline);
    return;
  }
  for (;;) {
    pump();
    if (waitIsOver(what)) return;
    const Nanos now = clock_.now();
    if (deadline && now >= *deadline) return;
    // What was drawn is on the screen while the program waits, but never more often than
    // once a refresh: a frame not yet due wakes the wait when it is.
    std::optional<Nanos> wake = earliest(deadline, escape_deadline_);
    if (pacing_.pending()) {
      if (pacing_.due(now) || pacing_.presentCount() == 0) {
        present();
        continue;
      }
      wake = earliest(wake, now + pacing_.refreshPeriod());
    }
    readInput(timeoutMs(wake, now));
  }
}

}  // namespace graf::host
