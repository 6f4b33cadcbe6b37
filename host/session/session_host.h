#pragma once

// A run kept or shown: --record, --replay and --gif around any back end's host. The back
// end's own parts stay as they are; this puts the key log's recorder or replay, and the
// GIF's display, between them and the console, and writes the outputs at the end, whole
// or not at all, like the other records.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/frame/gif_display.h"
#include "host/host.h"
#include "host/session/key_log.h"
#include "host/session/key_log_recorder.h"
#include "host/session/key_log_replay.h"
#include "host/session/recording_host.h"
#include "host/session/replay_host.h"
#include "host/session/replayed_pictures.h"
#include "host/session/sound_wait_notice.h"

namespace graf::host {

class FileReplacement;
class VirtualClock;

struct SessionOptions {
  std::string record;  // the key log to write, or empty
  // Where the log's lines go as they come instead (the page posts them), or empty.
  std::function<void(std::string_view)> record_lines;
  std::string gif;  // the GIF to write, or empty
  std::string graf_version;
  // A replay: the log read and its path. `virtual_clock` is the headless host's, which a
  // replay jumps to each event's time; without one the replay waits for it (watched).
  std::optional<KeyLog> replay;
  std::string replay_name;
  VirtualClock* virtual_clock = nullptr;
  // Where a replay saves the pictures of Print Screen: the run's drive C:.
  std::filesystem::path start_directory = ".";
};

class SessionHost {
 public:
  SessionHost(Host& inner, SessionOptions options);
  ~SessionHost();
  SessionHost(const SessionHost&) = delete;
  SessionHost& operator=(const SessionHost&) = delete;

  Host& host() { return *host_; }
  // Once the program has ended: ends the log, checks that a replay's log ended with the
  // run, and writes the outputs; one line each for what went wrong. False when the replay
  // did not fit or an output was not written whole.
  bool finish();

 private:
  Host& inner_;
  SessionOptions options_;
  std::unique_ptr<KeyLogReplay> replay_;
  std::unique_ptr<ReplayedPictures> replay_pictures_;
  std::unique_ptr<ReplayKeys> replay_keys_;
  std::unique_ptr<ReplayStreams> replay_streams_;
  std::unique_ptr<SoundWaitNotice> replay_tone_;
  std::unique_ptr<KeyLogRecorder> recorder_;
  std::unique_ptr<FileReplacement> log_file_;
  std::unique_ptr<RecordingKeys> recording_keys_;
  std::unique_ptr<RecordingStreams> recording_streams_;
  std::unique_ptr<SoundWaitNotice> recording_tone_;
  std::unique_ptr<GifDisplay> gif_;
  std::optional<Host> host_;
  bool finished_ = false;
  bool whole_ = true;
};

}  // namespace graf::host
