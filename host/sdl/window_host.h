#pragma once

// The window back end assembled: the SDL window and its keys, the SDL audio device (or a
// silent tick thread), disk files in the start directory and the process's streams.

#include <filesystem>
#include <string>

#include "host/frame/run_records.h"
#include "host/host.h"
#include "host/posix/end_signals.h"
#include "host/posix/posix_files.h"
#include "host/posix/process_streams.h"
#include "host/posix/real_clock.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_window.h"

namespace graf::host {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::filesystem::path start_directory = ".";
  std::string snapshot_png;
  std::string wav;
};

class WindowHost {
 public:
  explicit WindowHost(const WindowOptions& options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Host& host() { return host_; }

  // Stops the sound, closes the recording and reports what went wrong on the way: a
  // window that could not open (with a hint for going without one), a snapshot or a WAV
  // that could not be written. False when a snapshot, a WAV or a Print Screen picture
  // was not written whole.
  bool finish();

 private:
  bool hint_set_;  // before any part starts SDL
  RealClock clock_;
  ProcessStreams streams_;
  RunRecords records_;
  SdlWindow window_;
  SdlAudio audio_;  // ends before the recording is closed
  PosixFiles files_;
  SignalKeys keys_{window_};
  // Wakes the window's event wait when an end signal is caught.
  EndSignalWatch signal_watch_;
  Host host_;
  bool finished_ = false;
  bool records_whole_ = true;
};

}  // namespace graf::host
