#pragma once

// The Windows back end assembled: the GDI window and its keys, the tick (with sound where
// a waveOut device opens), Win32 files in the start folder and the process's streams.

#include <filesystem>
#include <memory>
#include <string>

#include "host/frame/run_records.h"
#include "host/host.h"
#include "host/system/end_signals.h"
#include "host/system/files.h"
#include "host/system/process_streams.h"
#include "host/system/real_clock.h"
#include "host/windows/gdi_window.h"

namespace graf::host {

struct WindowsHostOptions {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::filesystem::path start_directory = ".";
  std::string snapshot_png;
  std::string wav;
};

class WindowsHost {
 public:
  explicit WindowsHost(const WindowsHostOptions& options);
  ~WindowsHost();
  WindowsHost(const WindowsHost&) = delete;
  WindowsHost& operator=(const WindowsHost&) = delete;

  Host& host() { return host_; }

  // Stops the sound, closes the recording and reports what went wrong on the way: a
  // window that could not open (with a hint for going without one), a snapshot or a WAV
  // that could not be written.
  // True when every record asked for (snapshot, WAV, Print Screen pictures) was written.
  bool finish();

 private:
  RealClock clock_;
  ProcessStreams streams_;
  RunRecords records_;
  GdiWindow window_;
  std::unique_ptr<ToneOutput> tone_;  // ends before the recording is closed
  SystemFiles files_;
  SignalKeys keys_{window_};
  Host host_;
  bool finished_ = false;
  bool records_whole_ = true;
};

}  // namespace graf::host
