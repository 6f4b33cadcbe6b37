#pragma once

// The platform the console layer stands on, named after what the old PC gave.
// Each interface has real back ends (a window, POSIX files, process stdio) and a
// headless one that tests can read and step.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace graf::host {

constexpr int kFrameWidthPx = 640;
constexpr int kFrameHeightPx = 480;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
using Palette = std::array<Rgb, 16>;

// One byte per pixel holding a colour number 0..15, row by row from the top.
using Frame = std::array<std::uint8_t, kFrameWidthPx * kFrameHeightPx>;

// Time since the host started, in nanoseconds: real or virtual.
using Nanos = std::chrono::nanoseconds;

// A keystroke in the PC form: an ordinary code 1..255, or code 0 with a scan code.
struct Keystroke {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool extended() const { return code == 0; }
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// What the keyboard noticed outside the type-ahead queue since the last look.
struct KeyFlags {
  bool break_requested = false;  // Ctrl+Break
  int pause_presses = 0;         // Pause or Ctrl+NumLock
  int echo_presses = 0;          // Ctrl+PrtSc
  bool quit_requested = false;   // window closed, or no key can ever come
  int end_signal = 0;            // SIGINT, SIGTERM or SIGHUP caught: the program ends
  // Print Screen: the back end saved a picture of the screen. The program never sees it
  // (it ends no wait); a key log keeps it, so that a replay saves the same pictures.
  int picture_presses = 0;
  bool any() const {
    return break_requested || pause_presses != 0 || echo_presses != 0 || quit_requested ||
           end_signal != 0;
  }
  // Hands the flags over and clears them, except the two that end the run: once the
  // window or the terminal is gone, or a signal came, no key can ever come, so every
  // later look must see them too.
  KeyFlags takeKeepingTheEnd() {
    const KeyFlags taken = *this;
    *this = KeyFlags{};
    quit_requested = taken.quit_requested;
    end_signal = taken.end_signal;
    return taken;
  }
};

// The line editor's cursor while it waits for a key: text row 1..30 and column 1..80,
// painted into the frame as the exclusive-or of `glyph` in `colour` (a lower half block
// in insert mode, a full block otherwise).
struct TextCursor {
  int row = 1, column = 1;
  std::uint8_t glyph = 219;
  std::uint8_t colour = 15;
  bool insert = false;
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // Display: shows `frame` through `palette` from now on; false when the host cannot
  // provide a 640x480 16-colour screen. Both stay owned by the caller.
  virtual bool open(const Frame& frame, const Palette& palette) = 0;
  // Pixel rows top_px..end_px-1 of the frame changed; they are presented at the next
  // chance, at most once per refresh. A back end that pays for output sends only those.
  virtual void markChanged(int top_px, int end_px) = 0;
  // Puts the host's display back as it was before open().
  virtual void close() = 0;
  // The name of the document on the screen (a graph file's name as the program opened
  // it, UTF-8 or code page 437 bytes), or empty; a window shows it in its title. Not
  // every display has a place for it, so by default it is ignored.
  virtual void showDocumentName(std::string_view name) { (void)name; }
  // Where the display reads the screen's text when the user copies it: the 80 code page
  // 437 codes of a row 1..30. Given once by the console; a display without a clipboard
  // ignores it.
  using TextRows = std::function<std::string(int row)>;
  virtual void setTextSource(TextRows rows) { (void)rows; }
  // The editor's cursor as it is painted from now on, or nothing once it is gone. A
  // display with a cursor of its own (a terminal's) may show that one in its place, so
  // that the character under it stays visible; others ignore it.
  virtual void showCursor(std::optional<TextCursor> cursor) { (void)cursor; }
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Keys: gathers what the host has seen without waiting (and presents a due frame).
  virtual void pump() = 0;
  virtual std::optional<Keystroke> takeKey() = 0;
  virtual bool keyWaiting() = 0;
  virtual void discardKeys() = 0;
  virtual KeyFlags takeFlags() = 0;
  // Whether a break or an end (the window or the terminal gone, an end signal) has come
  // that the next takeFlags() will hand over, without taking it: no key check of the
  // program's, so a key log counts none. False where the source cannot tell.
  virtual bool cutShortPending() { return false; }
  // Blocks until a key or a flag arrives or the deadline passes; never spins. Bytes that
  // arrive on a standard input read in the background end the wait too.
  virtual void waitForInput(std::optional<Nanos> deadline) = 0;
  // The same, but waiting keys do not end the wait: only a flag, standard input or the
  // deadline does (a paused program leaves its keys queued).
  virtual void waitForFlags(std::optional<Nanos> deadline) = 0;
};

// The sound side calls this once per tick. It must not block or allocate.
class TickSink {
 public:
  virtual ~TickSink() = default;
  // Advances the player by one tick; returns the generator's divisor for that tick,
  // 0 for silence.
  virtual std::uint32_t onTick() noexcept = 0;
  // Whether anything is still queued or sounding.
  virtual bool sounding() const noexcept = 0;
};

// 1 tick = 2048 periods of the 1,193,180 Hz timer clock.
constexpr std::uint32_t kTimerClockHz = 1193180;
constexpr std::uint32_t kTimerPeriodsPerTick = 2048;

class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Sound and tick: calls sink.onTick() once per tick from now on.
  virtual void start(TickSink& sink) = 0;
  // Holds the tick off while the caller changes what it shares with the sink.
  virtual void holdTick() = 0;
  virtual void releaseTick() = 0;
  // Returns once at least one more tick has run (a virtual clock runs it now).
  virtual void waitTick() = 0;
  // Stops calling the sink and silences the generator for good.
  virtual void stop() = 0;
};

// RAII for ToneOutput::holdTick; keep the held section to a few lines.
class TickHold {
 public:
  explicit TickHold(ToneOutput& tone) : tone_(tone) { tone_.holdTick(); }
  ~TickHold() { tone_.releaseTick(); }
  TickHold(const TickHold&) = delete;
  TickHold& operator=(const TickHold&) = delete;

 private:
  ToneOutput& tone_;
};

constexpr int kInputEnd = -1;
constexpr int kInputNotYet = -2;

class Streams {
 public:
  virtual ~Streams() = default;
  // Standard streams: a pipe or a regular file is not the console.
  virtual bool inputIsConsole() = 0;
  virtual bool outputIsConsole() = 0;
  // The next byte of standard input, kInputEnd at its end, or kInputNotYet when none
  // has arrived yet (only a stream read in the background says so; the key source's
  // waits then end when one arrives).
  virtual int readInputByte() = 0;
  virtual void writeOutput(std::string_view bytes) = 0;
  virtual void writeError(std::string_view bytes) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Time: monotonic, from the host's start.
  virtual Nanos now() = 0;
  virtual void sleepUntil(Nanos deadline) = 0;
};

// Files: open, create, read, write, truncate, close and is-device on the host, with
// failures already mapped onto the numbered errors. Declared in host_files.h.
class HostFiles;

// One host: what the console layer is built on. Every member outlives the console.
struct Host {
  Display& display;
  KeySource& keys;
  ToneOutput& tone;
  HostFiles& files;
  Streams& streams;
  Clock& clock;
};

}  // namespace graf::host
