/*
 * Wires the in-memory parts into one Host and takes them down in order. Each tick of the virtual
 * clock passes through the tone to the recorder, if a WAV was asked for, and on to the writer.
 */
#include "host/headless/headless_host.h"

#include "host/system/files.h"
#include "host/system/process_streams.h"

namespace graf::host {

namespace {

using DiskFiles = SystemFiles;

std::unique_ptr<Streams> makeStreams(const HeadlessOptions& options) {
  if (!options.capture_streams) return std::make_unique<ProcessStreams>();
  if (options.captured_input) return std::make_unique<CapturedStreams>(*options.captured_input);
  return std::make_unique<CapturedStreams>();
}

}  // namespace

// Members are built in declaration order: the streams come before the records that report to them,
// and host_ comes last because it refers to the others.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : own_files_(options.files ? nullptr : std::make_unique<DiskFiles>(options.start_directory)),
      files_(options.files ? options.files : own_files_.get()),
      own_streams_(makeStreams(options)),
      streams_(own_streams_.get()),
      captured_(options.capture_streams ? static_cast<CapturedStreams*>(streams_) : nullptr),
      records_(options.snapshot_png, options.wav, *streams_),
      host_{records_.display(display_), signal_keys_, tone_, *files_, *streams_, clock_} {
  if (WavWriter* wav = records_.wav()) {
    recorder_.emplace(wav->sampleRateHz(), [wav](const float* samples, std::size_t count) {
      wav->write(samples, count);
    });
    tone_.recordTo(&*recorder_);
  }
  tone_.keepHistory(options.keep_tone_history);
  // With the script used up, time runs on only while the tune still sounds.
  keys_.setSoundBusy([this] { return tone_.sinkSounding(); });
}

HeadlessHost::~HeadlessHost() {
  finish();
}

bool HeadlessHost::finish() {
  // Ticks stop first, then the recorder is detached and finished while its WAV writer is still
  // open; records_.finish() closes that file. A second call finds no recorder left.
  tone_.stop();
  if (recorder_) {
    tone_.recordTo(nullptr);
    recorder_->finish();
    recorder_.reset();
  }
  return records_.finish();
}

}  // namespace graf::host
