#include "host/sdl/window_host.h"

namespace graf::host {

WindowHost::WindowHost(const WindowOptions& options)
    : records_(options.snapshot_png, options.wav, streams_),
      window_(clock_, streams_, {options.scale, options.fullscreen, options.start_directory}),
      audio_(records_.wav()),
      files_(options.start_directory.string()),
      host_{records_.display(window_), window_, audio_, files_, streams_, clock_} {
  // The window's events and a redirected standard input wake the one wait together.
  streams_.readInBackground([this] { window_.wakeForInput(); });
  if (!audio_.hasDevice()) streams_.writeError("graf: no sound device, running silent\n");
}

WindowHost::~WindowHost() {
  finish();
}

void WindowHost::finish() {
  if (finished_) return;
  finished_ = true;
  audio_.stop();
  const bool window_failed = !window_.failureReason().empty();
  records_.finish(!window_failed);
  if (window_failed) {
    streams_.writeError("graf: no window could be opened (" + window_.failureReason() +
                        "); run graf --headless to go without a display\n");
  }
}

}  // namespace graf::host
