/*
 * Builds the terminal back end from its parts and takes it down again in a fixed order. The
 * screen, the records and the tone share one set of held streams. The tone is opened through a
 * callback that uses both the screen and the recording, so it is stopped before either is closed.
 */
#include "host/terminal/terminal_host.h"

#include <cstdlib>

#include "host/text/printable_text.h"

namespace graf::host {
namespace {

// The bell's tone (800 Hz): the terminal rings its own bell for it.
constexpr std::uint32_t kBellDivisor = kTimerClockHz / 800;

}  // namespace

std::string terminalRefusal() {
  std::string why = profileFromEnvironment(std::getenv).refusal;
  if (why.empty()) why = terminalStreamsRefusal();
  return why;
}

TerminalHost::TerminalHost(const TerminalOptions& options)
    : records_(options.snapshot_png, options.wav, streams_),
      screen_(clock_, streams_, kFontCp437,
              {options.colours, options.start_directory, options.drawing, options.charset,
               options.blocks}),
      sound_device_(options.sound_device),
      tone_([this] {
        screen_.presentPending();
        return openTone();
      }),
      files_(options.start_directory.string()),
      host_{records_.display(screen_), screen_, tone_, files_, streams_, clock_} {}

std::unique_ptr<ToneOutput> TerminalHost::openTone() {
  // A device plays the bell too: the terminal rings its own only without one.
  return chooseToneOutput(sound_device_, records_.wav(),
                          [this](std::uint32_t divisor) {
                            // Other tones stay silent here; only an exact match of the divisor
                            // rings.
                            if (divisor == kBellDivisor) screen_.ringBell();
                          })
      .tone;
}

TerminalHost::~TerminalHost() {
  finish();
}

bool TerminalHost::finish() {
  // The destructor calls this again after an explicit finish; the stored result keeps the message
  // from being printed twice.
  if (finished_) return records_whole_;
  finished_ = true;
  tone_.stop();
  // Closing restores the terminal and releases the held streams, so the message below comes after
  // that; the failure reason survives the close.
  screen_.close();
  const bool failed = !screen_.failureReason().empty();
  // The records are finished first in the condition, so they are closed even when a snapshot
  // failed.
  records_whole_ = records_.finish(!failed) && !screen_.snapshotFailed();
  if (failed) {
    streams_.writeError("graf: the terminal cannot show the screen (" +
                        printableText(screen_.failureReason()) +
                        "); run graf in a terminal, or graf --headless to go without a "
                        "screen\n");
  }
  return records_whole_;
}

}  // namespace graf::host
