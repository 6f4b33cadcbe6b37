#pragma once

// The window back end assembled: the SDL window and its keys, the SDL audio device (or
// the silent tick, as chooseToneOutput decides), disk files in the start directory and
// the process's streams.

#include <memory>

#include "host/frame/run_records.h"
#include "host/host.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/window_module.h"
#include "host/sound/deferred_tone.h"
#include "host/system/end_signals.h"
#include "host/system/files.h"
#include "host/system/process_streams.h"
#include "host/system/real_clock.h"

namespace graf::host {

class WindowHost final : public WindowBackEnd {
 public:
  // `video`, when given, is the video subsystem already taken to look at the display; the
  // host keeps it, so that the window's open does not start it a second time.
  explicit WindowHost(const WindowOptions& options, std::unique_ptr<SdlVideo> video = nullptr);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Host& host() override { return host_; }

  // Stops the sound, closes the recording and reports what went wrong on the way: a
  // window that could not open (with a hint for going without one), a snapshot or a WAV
  // that could not be written. False when a snapshot, a WAV or a Print Screen picture
  // was not written whole.
  bool finish() override;

 private:
  std::unique_ptr<SdlVideo> video_;
  RealClock clock_;
  ProcessStreams streams_;
  RunRecords records_;
  SdlWindow window_;
  DeferredTone tone_;  // ends before the recording is closed
  SystemFiles files_;
  SignalKeys keys_{window_};
  // Wakes the window's event wait when an end signal is caught.
  EndSignalWatch signal_watch_;
  Host host_;
  bool finished_ = false;
  bool records_whole_ = true;
};

}  // namespace graf::host
