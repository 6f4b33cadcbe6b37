// Times a program's first frame as the X server has it: starts the command, reads one
// pixel of the root window until it has the wanted colour, prints the milliseconds since
// the start and ends the command with SIGTERM.
//
// Usage: first_frame_probe X Y RRGGBB -- COMMAND [ARG...]   (exit 1 after 30 s or if the
// command ends first)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

unsigned long pixelAt(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: first_frame_probe X Y RRGGBB -- COMMAND [ARG...]\n");
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const unsigned long wanted = std::strtoul(argv[3], nullptr, 16);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame_probe: no X display\n");
    return 1;
  }
  // The screen must not already show the colour, or the time would mean nothing.
  if (pixelAt(display, x, y) == wanted) {
    std::fprintf(stderr, "first_frame_probe: the screen already has that colour\n");
    return 1;
  }
  const auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[5], nullptr, nullptr, argv + 5, environ) != 0) {
    std::perror("first_frame_probe: posix_spawn");
    return 1;
  }
  const auto deadline = start + std::chrono::seconds(30);
  int status = 0;
  bool seen = false;
  while (Clock::now() < deadline) {
    if (pixelAt(display, x, y) == wanted) {
      seen = true;
      break;
    }
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "first_frame_probe: the command ended first\n");
      return 1;
    }
    usleep(200);
  }
  const double elapsed_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  if (!seen) {
    std::fprintf(stderr, "first_frame_probe: no such pixel within 30 s\n");
    return 1;
  }
  std::printf("%.1f\n", elapsed_ms);
  return 0;
}
