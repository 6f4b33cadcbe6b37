#pragma once

// The terminal back end assembled: the screen and keys in the terminal graf was started
// from, the sound device the caller opens (or a silent real-time tick, the bell being the
// terminal's own), disk files in the start directory and the process's streams, held
// while the screen is up.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/frame/run_records.h"
#include "host/host.h"
#include "host/sound/deferred_tone.h"
#include "host/sound/tone_choice.h"
#include "host/sound/wav_writer.h"
#include "host/system/files.h"
#include "host/system/process_streams.h"
#include "host/system/real_clock.h"
#include "host/terminal/held_streams.h"
#include "host/terminal/terminal_screen.h"

namespace graf::host {

struct TerminalOptions {
  std::filesystem::path start_directory = ".";
  std::optional<ColourDepth> colours;
  TerminalDrawing drawing = TerminalDrawing::kCells;
  std::optional<Charset> charset;       // --terminal-charset
  std::optional<BlockElements> blocks;  // --terminal-blocks
  std::string snapshot_png;
  std::string wav;
  // Opens the sound device (see chooseToneOutput); may be empty. Called when the program
  // first plays, with the terminal taken: what the device's library prints on opening is
  // muted by the opener, and anything else on standard error is held while the screen is
  // up.
  SoundDeviceOpener sound_device;
};

// Why graf cannot draw in the terminal it was started from (TERM names a dumb terminal,
// or no standard stream leads to a terminal); empty when it can. Asked before anything
// is opened, so that the refusal is one line and not a byte reaches the terminal.
std::string terminalRefusal();

class TerminalHost {
 public:
  // `font` is the font the console draws with (the host reads cells back by it); it must
  // outlive the host.
  explicit TerminalHost(const TerminalOptions& options);
  ~TerminalHost();
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  Host& host() { return host_; }
  // The signal that ended the run (SIGINT, SIGTERM, SIGHUP), or 0.
  int endSignal() const { return screen_.endSignal(); }
  long bytesSent() const { return screen_.bytesSent(); }

  // Stops the tick, closes the recording and reports what went wrong: a terminal that
  // could not be taken (with a hint), a snapshot or a WAV that could not be written. False
  // when a snapshot, a WAV or a Print Screen picture was not written whole.
  bool finish();

 private:
  std::unique_ptr<ToneOutput> openTone();

  RealClock clock_;
  ProcessStreams process_streams_;
  HeldStreams streams_{process_streams_};
  RunRecords records_;
  TerminalScreen screen_;
  SoundDeviceOpener sound_device_;
  // Opened when the program first plays, once its first screen is shown: a sound device
  // takes milliseconds to open that the banner must not wait for. Ends before the
  // recording is closed.
  DeferredTone tone_;
  SystemFiles files_;
  Host host_;
  bool finished_ = false;
  bool records_whole_ = true;
};

}  // namespace graf::host
