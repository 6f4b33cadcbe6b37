/*
 * Opens the recording at construction, wraps the display for the snapshot and reports failures at
 * the end, with one flag carrying the verdict throughout.
 */
#include "host/frame/run_records.h"

#include "host/text/printable_text.h"

namespace graf::host {

namespace {

std::string cannotWrite(const std::string& path, const std::string& why) {
  return "graf: cannot write " + printableText(path) + ": " + printableText(why) + "\n";
}

}  // namespace

RunRecords::RunRecords(std::string snapshot_png, const std::string& wav_path, Streams& notes)
    : snapshot_png_(std::move(snapshot_png)), wav_path_(wav_path), notes_(notes) {
  if (wav_path.empty()) return;
  std::string why;
  wav_ = WavWriter::create(wav_path, why);
  if (!wav_) {
    notes_.writeError(cannotWrite(wav_path, why));
    whole_ = false;
  }
}

Display& RunRecords::display(Display& display) {
  if (snapshot_png_.empty()) return display;
  // The wrapper lives inside this object, so the returned reference lasts no longer than it does,
  // and another call replaces the wrapper.
  snapshot_.emplace(display, snapshot_png_);
  return *snapshot_;
}

bool RunRecords::finish(bool screen_shown) {
  // A repeated call returns the first verdict without closing or reporting again.
  if (finished_) return whole_;
  finished_ = true;
  if (wav_ && !wav_->close()) {
    notes_.writeError(cannotWrite(wav_path_, wav_->failure()));
    whole_ = false;
  }
  // The picture is written when the wrapper closes, so the display must be closed before this
  // check.
  if (screen_shown && snapshot_ && !snapshot_->written()) {
    notes_.writeError(cannotWrite(snapshot_png_, snapshot_->failure()));
    whole_ = false;
  }
  return whole_;
}

}  // namespace graf::host
