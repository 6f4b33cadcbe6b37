// Builds one host from the host options, hands it to the console and runs the program.

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/host_options.h"
#include "app/program.h"
#include "console/console.h"
#include "host/headless_display.h"
#include "host/posix_files.h"
#include "host/process_streams.h"
#include "host/real_clock.h"
#include "host/scripted_keys.h"
#include "host/sdl_audio.h"
#include "host/sdl_window.h"
#include "host/snapshot_display.h"
#include "host/tone_recorder.h"
#include "host/virtual_clock.h"
#include "host/virtual_tone.h"
#include "host/wav_writer.h"

namespace {

using graf::app::HostOptions;

// The --wav file, or nothing when none was asked for or it cannot be created.
std::unique_ptr<graf::host::WavWriter> openWav(const std::string& path) {
  // Null stands for both "not asked for" and "could not be created". The second has already been
  // reported here, so callers just go on without a recording.
  if (path.empty()) return nullptr;
  auto wav = graf::host::WavWriter::create(path);
  if (!wav) std::cerr << "graf: cannot write " << path << "\n";
  return wav;
}

// Records the headless sound to a WAV file while the program runs, when asked to.
struct WavRecording {
  // The recorder exists only when the file does. Its callback holds this object's address, so the
  // recording has to stay where it was built.
  explicit WavRecording(const std::string& path) : wav(openWav(path)) {
    if (!wav) return;
    recorder = std::make_unique<graf::host::ToneRecorder>(
        wav->sampleRateHz(),
        [this](const float* samples, std::size_t count) { wav->write(samples, count); });
  }
  ~WavRecording() {
    // The recorder is finished first, so that any samples it still hands over reach a file that is
    // open.
    if (recorder) recorder->finish();
    if (wav) wav->close();
  }
  // Declared before the recorder, and so destroyed after it: the recorder's callback writes
  // through this pointer.
  std::unique_ptr<graf::host::WavWriter> wav;
  std::unique_ptr<graf::host::ToneRecorder> recorder;
};

// The display, wrapped so that it leaves a snapshot when asked to.
graf::host::Display& withSnapshot(graf::host::Display& display, const HostOptions& options,
                                  std::optional<graf::host::SnapshotDisplay>& wrapper) {
  // The caller owns the wrapper because the returned reference may point into it; it must outlive
  // the host built from that reference. Without a PNG path it stays empty, which reportSnapshot
  // takes as nothing to report.
  if (options.snapshot_png.empty()) return display;
  wrapper.emplace(display, options.snapshot_png);
  return *wrapper;
}

void reportSnapshot(const std::optional<graf::host::SnapshotDisplay>& snapshot,
                    const HostOptions& options) {
  if (snapshot && !snapshot->written()) {
    std::cerr << "graf: cannot write " << options.snapshot_png << "\n";
  }
}

// The program and console are gone when this returns, so the callers report and close files only
// after both have ended. The host must outlive the call.
int runProgram(graf::host::Host& host) {
  graf::console::Console console(host);
  graf::app::Program program(console);
  return program.run();
}

int runHeadless(const HostOptions& options) {
  // The order of these locals matters, as they are destroyed in reverse: the clock comes first
  // because the keys and the tone are built on it, and the host last because it is built from all
  // the others.
  graf::host::VirtualClock clock;
  graf::host::HeadlessDisplay display;
  std::optional<graf::host::SnapshotDisplay> snapshot;
  graf::host::ScriptedKeys keys(clock);
  WavRecording recording(options.wav);  // outlives the tone generator that feeds it
  graf::host::VirtualTone tone(clock);
  tone.keepHistory(false);
  keys.setSoundBusy([&tone] { return tone.sinkSounding(); });
  // Null when there is no recording.
  tone.recordTo(recording.recorder.get());
  graf::host::PosixFiles files(".");
  graf::host::ProcessStreams streams;
  graf::host::Host host{
      withSnapshot(display, options, snapshot), keys, tone, files, streams, clock};
  // The status is kept while the snapshot is reported; the WAV file is closed later, when the
  // recording is destroyed on return.
  const int status = runProgram(host);
  reportSnapshot(snapshot, options);
  return status;
}

int runWindow(const HostOptions& options) {
  graf::host::RealClock clock;
  graf::host::ProcessStreams streams;
  const auto wav = openWav(options.wav);
  // This one object serves the host as both display and keys.
  graf::host::SdlWindow window(
      clock, streams, {options.scale, options.fullscreen, std::filesystem::current_path()});
  std::optional<graf::host::SnapshotDisplay> snapshot;
  int status = 0;
  {
    graf::host::SdlAudio audio(wav.get());  // ends before the recording is closed
    graf::host::PosixFiles files(".");
    graf::host::Host host{
        withSnapshot(window, options, snapshot), window, audio, files, streams, clock};
    status = runProgram(host);
  }
  if (wav) wav->close();
  // Asked only after the run, and in place of the snapshot report: a run without a window gets the
  // one line about the window, not a second about its picture. The exit status is the program's
  // either way.
  if (!window.failureReason().empty()) {
    std::cerr << "graf: no window could be opened (" << window.failureReason()
              << "); run graf --headless to go without a display\n";
  } else {
    reportSnapshot(snapshot, options);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = graf::app::parseHostOptions(args);
  if (std::holds_alternative<graf::app::ShowHelp>(parsed)) {
    std::cout << graf::app::helpText();
    return 0;
  }
  if (std::holds_alternative<graf::app::ShowVersion>(parsed)) {
    std::cout << "graf " << GRAF_VERSION << "\n";
    return 0;
  }
  if (const auto* bad = std::get_if<graf::app::BadOptions>(&parsed)) {
    std::cerr << "graf: " << bad->message << "\n" << graf::app::usageLine() << "\n";
    return 2;
  }
  // The answers handled above have all returned; std::get would throw for one that had not been.
  const auto& options = std::get<HostOptions>(parsed);
  return options.headless ? runHeadless(options) : runWindow(options);
}
