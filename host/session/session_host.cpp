/*
 * Builds a host out of layers around the back end's own and writes the results when the run is
 * over. The replay's parts come first, the recorder's go around them, and the GIF's display goes
 * outermost, so a replay can itself be recorded or made into a GIF. The constructor picks the
 * layers from the options, host() gives the program the outermost ones, and finish() must be
 * called after the program has ended, since only there are the outputs written.
 */
#include "host/session/session_host.h"

#include "host/headless/virtual_clock.h"
#include "host/system/file_replacement.h"
#include "host/text/printable_text.h"

namespace graf::host {

namespace {

std::string cannotWrite(const std::string& path, const std::string& why) {
  return "graf: cannot write " + printableText(path) + ": " + printableText(why) + "\n";
}

}  // namespace

SessionHost::SessionHost(Host& inner, SessionOptions options)
    : inner_(inner), options_(std::move(options)) {
  // These four point at the outermost layer so far; each option wraps what it finds here and moves
  // the pointer to the wrapper.
  Display* display = &inner.display;
  KeySource* keys = &inner.keys;
  ToneOutput* tone = &inner.tone;
  Streams* streams = &inner.streams;
  if (options_.replay) {
    std::function<void(Nanos)> reach;
    if (VirtualClock* clock = options_.virtual_clock) {
      reach = [clock](Nanos t) { clock->advanceTo(t); };
    } else {
      // Watched: the back end's own wait keeps its screen alive until the event is due; a
      // closed window or a signal ends the wait and the replay with it.
      reach = [this](Nanos t) {
        // The wait may end before t, so it is repeated. Presses of Pause or Print Screen found
        // here are dropped, as in ReplayKeys::takeFlags(); only an end leaves the loop.
        while (inner_.clock.now() < t) {
          inner_.keys.waitForFlags(t);
          // (The end, once seen, stays in the back end's flags for the program to see.)
          const KeyFlags own = inner_.keys.takeFlags();
          if (own.quit_requested || own.end_signal != 0) break;
        }
      };
    }
    replay_ = std::make_unique<KeyLogReplay>(std::move(*options_.replay), options_.replay_name,
                                             inner_.clock, std::move(reach),
                                             options_.virtual_clock == nullptr);
    // A moved-from optional still holds a value, so it is emptied by hand.
    options_.replay.reset();
    replay_pictures_ =
        std::make_unique<ReplayedPictures>(*display, options_.start_directory, inner_.streams);
    display = replay_pictures_.get();
    replay_keys_ =
        std::make_unique<ReplayKeys>(inner_.keys, *replay_, [this] { replay_pictures_->save(); });
    replay_streams_ = std::make_unique<ReplayStreams>(inner_.streams, *replay_);
    replay_tone_ = std::make_unique<SoundWaitNotice>(
        inner_.tone, [this] { replay_->soundWait(); }, [this] { replay_->soundStop(); });
    keys = replay_keys_.get();
    tone = replay_tone_.get();
    streams = replay_streams_.get();
  }
  if (!options_.record.empty() || options_.record_lines) {
    // The header asks the current streams, so recording a replay keeps the redirections of the
    // replayed log rather than those of this run.
    recorder_ = std::make_unique<KeyLogRecorder>(
        inner.clock, KeyLogHeader{.made_by = "graf " + options_.graf_version,
                                  .input_redirected = !streams->inputIsConsole(),
                                  .output_redirected = !streams->outputIsConsole(),
                                  .virtual_clock = options_.virtual_clock != nullptr});
    // A function for the lines wins over a path: log_file_ then stays null, and finish() writes no
    // log file.
    if (options_.record_lines) {
      recorder_->sendLinesTo(options_.record_lines);
    } else {
      log_file_ =
          std::make_unique<FileReplacement>(options_.record, FileReplacement::Temporary::kUnnamed);
    }
    recording_keys_ = std::make_unique<RecordingKeys>(*keys, *recorder_);
    recording_streams_ = std::make_unique<RecordingStreams>(*streams, *recorder_);
    recording_tone_ = std::make_unique<SoundWaitNotice>(
        *tone, [this] { recorder_->soundWait(); }, [this] { recorder_->soundStop(); });
    keys = recording_keys_.get();
    tone = recording_tone_.get();
    streams = recording_streams_.get();
  }
  if (!options_.gif.empty()) {
    gif_ = std::make_unique<GifDisplay>(*display, inner.clock);
    display = gif_.get();
  }
  // Files and clock are the back end's own. The layers belong to this object, so host() must not
  // be used after it is gone.
  host_.emplace(Host{*display, *keys, *tone, inner.files, *streams, inner.clock});
}

// Defined here because the header only declares FileReplacement, and a unique_ptr needs the whole
// type to destroy it.
SessionHost::~SessionHost() = default;

// A second call returns the first answer and writes nothing. A failure along the way does not stop
// the later outputs; each is still tried, and whole_ remembers that one went wrong.
bool SessionHost::finish() {
  if (finished_) return whole_;
  finished_ = true;
  Streams& notes = inner_.streams;
  if (replay_) {
    replay_->finish();
    if (replay_->failed()) {
      notes.writeError(replay_->failure());
      whole_ = false;
    }
  }
  if (replay_pictures_ && replay_pictures_->anyFailed()) whole_ = false;
  // Comes before text() is read, or the log would lack its last line.
  if (recorder_) recorder_->end();
  if (log_file_) {
    const std::string& text = recorder_->text();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The target is replaced only after a complete write; a failed write skips that step.
    if (!log_file_->write({bytes, text.size()}) || !log_file_->replaceTarget()) {
      notes.writeError(cannotWrite(options_.record, log_file_->failure()));
      whole_ = false;
    }
  }
  if (gif_) {
    std::string why;
    const std::vector<std::uint8_t> bytes = gif_->finish(why);
    FileReplacement file(options_.gif, FileReplacement::Temporary::kUnnamed);
    // No bytes means that the GIF could not be made, and the reason is then in `why`; otherwise
    // the file has it.
    if (bytes.empty() || !file.write(bytes) || !file.replaceTarget()) {
      notes.writeError(cannotWrite(options_.gif, bytes.empty() ? why : file.failure()));
      whole_ = false;
    }
  }
  return whole_;
}

}  // namespace graf::host
