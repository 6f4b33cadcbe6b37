#pragma once

// The headless back end assembled: an in-memory display, scripted keys and a tone
// generator on one virtual clock, with disk or in-memory files and process or captured
// streams. The program, the tests, the benchmarks and the fuzzers all run on this one
// assembly.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/frame/run_records.h"
#include "host/headless/captured_streams.h"
#include "host/headless/headless_display.h"
#include "host/headless/scripted_keys.h"
#include "host/headless/virtual_clock.h"
#include "host/headless/virtual_tone.h"
#include "host/host.h"
#include "host/host_files.h"
#include "host/sound/tone_recorder.h"
#include "host/system/end_signals.h"

namespace graf::host {

struct HeadlessOptions {
  // Drive C: on the disk, unless `files` gives another file system (a test's in-memory
  // one), which must outlive the host.
  std::filesystem::path start_directory = ".";
  HostFiles* files = nullptr;
  // The process's own standard streams, or streams held in memory: standard input the
  // console, or redirected from `captured_input`.
  bool capture_streams = false;
  std::optional<std::string> captured_input;
  // Every tone segment kept for a test to read; a run keeps only the one sounding.
  bool keep_tone_history = false;
  std::string snapshot_png;
  std::string wav;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  Host& host() { return host_; }
  VirtualClock& clock() { return clock_; }
  HeadlessDisplay& display() { return display_; }
  ScriptedKeys& keys() { return keys_; }
  VirtualTone& tone() { return tone_; }
  HostFiles& files() { return *files_; }
  Streams& streams() { return *streams_; }
  // The captured streams, or nullptr when the process's own are used.
  CapturedStreams* captured() { return captured_; }

  // Stops the sound and writes what was asked for (the WAV, the snapshot's report); false
  // when something asked for could not be written.
  bool finish();

 private:
  std::unique_ptr<HostFiles> own_files_;
  HostFiles* files_;
  std::unique_ptr<Streams> own_streams_;
  Streams* streams_;
  CapturedStreams* captured_ = nullptr;
  RunRecords records_;
  std::optional<ToneRecorder> recorder_;
  VirtualClock clock_;
  HeadlessDisplay display_;
  ScriptedKeys keys_{clock_};
  SignalKeys signal_keys_{keys_};
  VirtualTone tone_{clock_};
  Host host_;
};

}  // namespace graf::host
