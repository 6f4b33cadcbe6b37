#include "host/terminal/terminal_host.h"

#include <cstdlib>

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
      tone_(openTone(options)),
      files_(options.start_directory.string()),
      host_{records_.display(screen_), screen_, *tone_, files_, streams_, clock_} {}

std::unique_ptr<ToneOutput> TerminalHost::openTone(const TerminalOptions& options) {
  if (options.sound_device) {
    // The device plays the bell too: no BEL as well.
    if (auto device = options.sound_device(records_.wav())) return device;
  }
  return std::make_unique<TickThread>(records_.wav(), [this](std::uint32_t divisor) {
    if (divisor == kBellDivisor) screen_.ringBell();
  });
}

TerminalHost::~TerminalHost() {
  finish();
}

void TerminalHost::finish() {
  if (finished_) return;
  finished_ = true;
  tone_->stop();
  screen_.close();
  const bool failed = !screen_.failureReason().empty();
  records_.finish(!failed);
  if (failed) {
    streams_.writeError("graf: the terminal cannot show the screen (" + screen_.failureReason() +
                        "); run graf in a terminal, or graf --headless to go without a "
                        "screen\n");
  }
}

}  // namespace graf::host
