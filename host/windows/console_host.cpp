/*
 * Wires the console screen, keys, sound, files and streams into one Host and takes them down
 * again. Members are built in the order the class declares them, so the streams exist before the
 * recording, screen and sound that are handed them. finish() does the shutdown once and keeps its
 * result, and the destructor calls it in case the owner did not.
 */
#include "host/windows/console_host.h"

#include "host/sound/tick_thread.h"
#include "host/text/font.h"
#include "host/text/printable_text.h"
#include "host/windows/wave_out_tone.h"

namespace graf::host {

namespace {

std::unique_ptr<ToneOutput> openTone(WavWriter* wav, Streams& streams) {
  auto device = std::make_unique<WaveOutTone>(wav);
  if (device->hasDevice()) return device;
  // Held with the rest, so printed once the console is given back.
  streams.writeError("graf: no sound device, running silent\n");
  return std::make_unique<TickThread>(wav);
}

}  // namespace

ConsoleHost::ConsoleHost(const ConsoleHostOptions& options)
    : records_(options.snapshot_png, options.wav, streams_),
      screen_(clock_, streams_, kFontCp437,
              {options.start_directory, options.colours, options.charset, options.blocks}),
      tone_(openTone(records_.wav(), streams_)),
      files_(options.start_directory),
      host_{records_.display(screen_), keys_, *tone_, files_, streams_, clock_} {}

ConsoleHost::~ConsoleHost() {
  finish();
}

bool ConsoleHost::finish() {
  if (finished_) return records_whole_;
  finished_ = true;
  tone_->stop();
  screen_.close();
  const bool failed = !screen_.failureReason().empty();
  // records_.finish() stands left of the && so that it runs even when the snapshot failed.
  records_whole_ = records_.finish(!failed) && !screen_.snapshotFailed();
  if (failed)
    streams_.writeError("graf: the console cannot show the screen (" +
                        printableText(screen_.failureReason()) +
                        "); run graf for a window, or graf --headless to go without a "
                        "screen\n");
  return records_whole_;
}

}  // namespace graf::host
