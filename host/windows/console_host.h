#pragma once

// The Windows console back end assembled: the screen and keys in the console graf was
// started from, the tick (with sound where a waveOut device opens), Win32 files in the
// start folder and the process's streams, held while the screen is up.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/frame/run_records.h"
#include "host/host.h"
#include "host/system/end_signals.h"
#include "host/system/files.h"
#include "host/system/process_streams.h"
#include "host/system/real_clock.h"
#include "host/terminal/held_streams.h"
#include "host/windows/console_screen.h"

namespace graf::host {

struct ConsoleHostOptions {
  std::filesystem::path start_directory = ".";
  std::optional<ColourDepth> colours;   // --terminal-colors
  std::optional<Charset> charset;       // --terminal-charset
  std::optional<BlockElements> blocks;  // --terminal-blocks
  std::string snapshot_png;
  std::string wav;
};

class ConsoleHost {
 public:
  explicit ConsoleHost(const ConsoleHostOptions& options);
  ~ConsoleHost();
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  Host& host() { return host_; }
  // Stops the sound, gives the console back, closes the recording and reports what went
  // wrong; true when every record asked for was written.
  bool finish();

 private:
  RealClock clock_;
  ProcessStreams process_streams_;
  HeldStreams streams_{process_streams_};
  RunRecords records_;
  ConsoleScreen screen_;
  std::unique_ptr<ToneOutput> tone_;  // ends before the recording is closed
  SystemFiles files_;
  SignalKeys keys_{screen_};
  Host host_;
  bool finished_ = false;
  bool records_whole_ = true;
};

}  // namespace graf::host
