#include "host/frame/run_records.h"

namespace graf::host {

RunRecords::RunRecords(std::string snapshot_png, const std::string& wav_path, Streams& notes)
    : snapshot_png_(std::move(snapshot_png)), wav_path_(wav_path), notes_(notes) {
  if (wav_path.empty()) return;
  wav_ = WavWriter::create(wav_path);
  if (!wav_) notes_.writeError("graf: cannot write " + wav_path + "\n");
}

Display& RunRecords::display(Display& display) {
  if (snapshot_png_.empty()) return display;
  snapshot_.emplace(display, snapshot_png_);
  return *snapshot_;
}

void RunRecords::finish(bool screen_shown) {
  if (finished_) return;
  finished_ = true;
  if (wav_ && !wav_->close()) notes_.writeError("graf: cannot write " + wav_path_ + "\n");
  if (screen_shown && snapshot_ && !snapshot_->written()) {
    notes_.writeError("graf: cannot write " + snapshot_png_ + "\n");
  }
}

}  // namespace graf::host
