#include "host/sdl/window_module.h"

#include <SDL.h>

#include <thread>

#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/window_host.h"

namespace graf::host {
namespace {

// SDL's own handlers would turn SIGINT and SIGTERM into a plain close (status 0) and
// leave SIGHUP alone; the process's handlers do all three. Set before any part starts
// SDL, the sound device for a terminal included.
void keepProcessSignalHandlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

class SdlWindowModule final : public WindowModule {
 public:
  ~SdlWindowModule() override {
    if (audio_quit_.joinable()) audio_quit_.join();
  }

  std::unique_ptr<WindowBackEnd> openWindow(const WindowOptions& options,
                                            std::string& why_not) override {
    keepProcessSignalHandlers();
    // The look at the display starts the video subsystem; the host keeps it up.
    auto video = std::make_unique<SdlVideo>();
    why_not = video->unavailable();
    if (!why_not.empty()) return nullptr;
    return std::make_unique<WindowHost>(options, std::move(video));
  }

  std::unique_ptr<ToneOutput> openSoundDevice(WavWriter* wav, std::string& why_not) override {
    keepProcessSignalHandlers();
    auto device = SdlAudio::open(wav, why_not);
    if (!device && SDL_WasInit(SDL_INIT_AUDIO) != 0 && !audio_quit_.joinable()) {
      // No device, but the subsystem's hot-plug thread would look for one ten times a
      // second for the whole run. Nothing else in a terminal's run uses SDL, so it goes
      // on a thread of its own: its join takes up to a tenth of a second, which the start
      // must not wait for.
      audio_quit_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    }
    return device;
  }

 private:
  std::thread audio_quit_;  // quits the audio subsystem of a device that did not open
};

}  // namespace
}  // namespace graf::host

extern "C" {

const char graf_window_module_version[] = GRAF_VERSION;

graf::host::WindowModule* graf_window_module() {
  // Holds nothing: one for the whole process.
  static graf::host::SdlWindowModule module;
  return &module;
}
}
