#pragma once

// What a run leaves behind when asked to: the last screen as a PNG and the sound as a WAV
// file. Shared by every back end, so that each opens and reports them the same way.

#include <memory>
#include <optional>
#include <string>

#include "host/frame/snapshot_display.h"
#include "host/host.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

class RunRecords {
 public:
  // Empty paths ask for nothing. `notes` receives one line for a file that cannot be
  // written.
  RunRecords(std::string snapshot_png, const std::string& wav_path, Streams& notes);
  RunRecords(const RunRecords&) = delete;
  RunRecords& operator=(const RunRecords&) = delete;

  // The display to hand to the console: `display` itself, or wrapped so that closing it
  // writes the snapshot.
  Display& display(Display& display);
  // The open WAV file, or nullptr.
  WavWriter* wav() { return wav_.get(); }
  // Closes the WAV file and reports a snapshot or a recording that was not written whole,
  // one line each with the reason; call once the sound has stopped. `screen_shown` is false
  // when no screen ever opened, so no picture was due. False when something asked for was
  // not written: the run then ends with status 1.
  bool finish(bool screen_shown = true);

 private:
  std::string snapshot_png_;
  std::string wav_path_;
  Streams& notes_;
  std::unique_ptr<WavWriter> wav_;
  std::optional<SnapshotDisplay> snapshot_;
  bool finished_ = false;
  bool whole_ = true;
};

}  // namespace graf::host
