#include "host/sdl/window_host.h"

#include <SDL.h>
#include <unistd.h>

#include "host/sdl/sdl_audio.h"
#include "host/sound/tone_choice.h"
#include "host/text/printable_text.h"

namespace graf::host {

namespace {

// Posted from the watch thread: SDL_PushEvent may be called from any thread, and a quit
// event ends the window's wait.
void postQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

std::unique_ptr<ToneOutput> openTone(WavWriter* wav, Streams& notes) {
  ToneChoice choice = chooseToneOutput(SdlAudio::open, wav);
  if (!choice.no_device.empty()) notes.writeError("graf: no sound device, running silent\n");
  return std::move(choice.tone);
}

}  // namespace

WindowHost::WindowHost(const WindowOptions& options, std::unique_ptr<SdlVideo> video)
    : video_(std::move(video)),
      records_(options.snapshot_png, options.wav, streams_),
      window_(clock_, streams_, {options.scale, options.fullscreen, options.start_directory}),
      // Opened when the program first plays: the window's first frame comes first.
      tone_([this] {
        window_.presentPending();
        return openTone(records_.wav(), streams_);
      }),
      files_(options.start_directory.string()),
      signal_watch_(postQuit),
      host_{records_.display(window_), keys_, tone_, files_, streams_, clock_} {
  // The window's events and a redirected standard input wake the one wait together.
  streams_.watchInput([this] { window_.wakeForInput(); });
}

WindowHost::~WindowHost() {
  finish();
}

bool WindowHost::finish() {
  if (finished_) return records_whole_;
  finished_ = true;
  tone_.stop();
  const bool window_failed = !window_.failureReason().empty();
  records_whole_ = records_.finish(!window_failed) && !window_.snapshotFailed();
  if (window_failed) {
    // Started from a terminal, the program can show its screen right there.
    const bool in_terminal = ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
    streams_.writeError("graf: no window could be opened (" +
                        printableText(window_.failureReason()) +
                        (in_terminal ? "); run graf --terminal to use this terminal, or graf "
                                       "--headless to go without a display\n"
                                     : "); run graf --headless to go without a display\n"));
  }
  return records_whole_;
}

}  // namespace graf::host
