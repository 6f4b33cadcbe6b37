/*
 * Puts the parts of the Windows back end together behind one Host and takes them down once: the
 * constructor settles whether a wave device or the silent tick gives the tone, and finish() stops
 * the sound, closes the records and then reports a failed window.
 */
#include "host/windows/windows_host.h"

#include "host/sound/tick_thread.h"
#include "host/windows/wave_out_tone.h"

namespace graf::host {

namespace {

std::unique_ptr<ToneOutput> openTone(WavWriter* wav, Streams& streams) {
  auto device = std::make_unique<WaveOutTone>(wav);
  if (device->hasDevice()) return device;
  streams.writeError("graf: no sound device, running silent\n");
  return std::make_unique<TickThread>(wav);
}

}  // namespace

WindowsHost::WindowsHost(const WindowsHostOptions& options)
    : records_(options.snapshot_png, options.wav, streams_),
      window_(clock_, streams_, {options.scale, options.fullscreen, options.start_directory}),
      tone_(openTone(records_.wav(), streams_)),
      files_(options.start_directory),
      host_{records_.display(window_), keys_, *tone_, files_, streams_, clock_} {
  // The window's messages and a redirected standard input wake the one wait together.
  streams_.watchInput([this] { window_.wakeForInput(); });
}

WindowsHost::~WindowsHost() {
  finish();
}

bool WindowsHost::finish() {
  // The destructor calls this too, so a second call only hands back the first result and repeats
  // no report.
  if (finished_) return records_whole_;
  finished_ = true;
  // The tone output holds the WAV writer that records_ closes below, so it has to stop first.
  tone_->stop();
  const bool window_failed = !window_.failureReason().empty();
  records_whole_ = records_.finish(!window_failed) && !window_.snapshotFailed();
  if (window_failed)
    streams_.writeError("graf: no window could be opened (" + window_.failureReason() +
                        "); run graf --headless to go without a display\n");
  return records_whole_;
}

}  // namespace graf::host
