#pragma once

// What the window module gives the program: the window back end and the SDL sound
// device. The program loads the module only when it wants one of them, so that a run
// without them never loads SDL; this header is all the two share, and it sees no SDL.
//
// The module carries no copy of graf_host: what it uses of it (the signals, the files,
// the tick thread) it takes from the program, which exports its symbols. So the module
// and the program must come from one build; the entry says which version it is.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::filesystem::path start_directory = ".";
  std::string snapshot_png;
  std::string wav;
};

// An assembled back end as the launcher runs it.
class WindowBackEnd {
 public:
  virtual ~WindowBackEnd() = default;
  virtual Host& host() = 0;
  // Stops the sound, writes the records and reports what went wrong on the way; false
  // when a snapshot, a recording or a Print Screen picture was not written whole.
  virtual bool finish() = 0;
};

class WindowModule {
 public:
  virtual ~WindowModule() = default;
  // The window back end, or nullptr with `why_not` set when no window can be shown here
  // (no display): asked before anything of the run is made, so that the caller can go on
  // without a window.
  virtual std::unique_ptr<WindowBackEnd> openWindow(const WindowOptions& options,
                                                    std::string& why_not) = 0;
  // The SDL sound device, or nullptr with `why_not` set; `wav`, when given, records what
  // it plays and must outlive it.
  virtual std::unique_ptr<ToneOutput> openSoundDevice(WavWriter* wav, std::string& why_not) = 0;
};

}  // namespace graf::host

// The module's entry points, looked up by these names.
extern "C" {
// The program's version the module was built with.
extern const char graf_window_module_version[];
graf::host::WindowModule* graf_window_module();
}
