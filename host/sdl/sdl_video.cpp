#include "host/sdl/sdl_video.h"

#include <SDL.h>

#include "host/sdl/audio_chatter.h"

#include <cstdlib>
#include <cstring>

namespace graf::host {
namespace {

// Drivers that SDL falls back to when no display is reachable: a window there is
// invisible, so the mode counts as not available unless the user asked for it.
bool isInvisibleDriver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

bool driverWasAskedFor(const char* name) {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return wanted != nullptr && std::strstr(wanted, name) != nullptr;
}

}  // namespace

SdlVideo::SdlVideo() {
  // The desktop matches the window to graf.desktop by its class, whatever the binary is
  // called; a class given in the environment still wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "graf", 0);
  int status = 0;
  {
    // Display libraries that find no display say so on standard error themselves; graf
    // says it in its own line. Only the program's thread writes there, and not meanwhile.
    const MutedStandardError muted;
    status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (status != 0) {
    unavailable_ = std::string("no display available: ") + SDL_GetError();
    return;
  }
  initialized_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (isInvisibleDriver(driver) && !driverWasAskedFor(driver))) {
    unavailable_ = std::string("no display available (SDL video driver \"") +
                   (driver ? driver : "none") + "\")";
  }
}

SdlVideo::~SdlVideo() {
  if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace graf::host
