// The yardstick for the window's start-up: the least an SDL program does to show one
// 640x480 frame, with the hints graf's window sets. It presents one frame of the banner's
// red and then waits to be ended, so that a probe can time when the frame reaches the
// X server.

#include <SDL.h>

#include <vector>

int main() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "graf", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        640, 480, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  if (texture == nullptr) return 1;
  std::vector<Uint32> red(640 * 480, 0xFFAA0000u);
  SDL_UpdateTexture(texture, nullptr, red.data(), 640 * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
