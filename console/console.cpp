#include "console/console.h"

#include <chrono>

#include "console/errors/errors.h"
#include "console/files/field_reader.h"
#include "console/files/name_resolution.h"
#include "console/input/prompted_input.h"
#include "console/numbers/number_text.h"
#include "host/text/screen_text.h"

namespace graf::console {

namespace {
// The short pause before the key prompt lets a key still held from the break come up.
constexpr host::Nanos kPromptPause = std::chrono::milliseconds(250);

void inputInto(Console& console, std::string_view prompt, bool question_mark,
               const InputTarget& target) {
  PromptedInput input(
      console.screen(), console.keyboard(), [&console] { console.ringBell(); },
      [&console] { console.checkKeys(); });
  input.InputLine(prompt, question_mark, std::span(&target, 1));
}

}  // namespace

Console::Console(host::Host& host)
    : host_(host),
      screen_(host.display),
      keyboard_(host.keys, host.streams, [this] { checkKeys(); }),
      tune_(host.tone, [this] { checkKeys(); }),
      files_(host.files,
             FileDevices{[this](std::uint8_t byte) { screen_.PutChar(byte); },
                         [this]() -> int {
                           const auto key = keyboard_.wait([this] { checkKeys(); });
                           return key.extended() ? 0 : key.code;
                         },
                         [this] { checkKeys(); }, [this] { return !endCameMeanwhile(); }}) {
  host.display.setTextSource([this](int row) { return host::screenRowText(screen_.frame(), row); });
  screen_.setBellHandler([this] { ringBell(); });
  screen_.setEchoSink([this](std::uint8_t byte) {
    if (printer_echo_) echoToPrinter(byte);
  });
}

void Console::echoToPrinter(std::uint8_t byte) {
  if (printer_ < 0) {
    const auto opened = host_.files.open(
        printerFileName(DeviceKind::kLpt1, host_.files.currentDrive()), host::OpenMode::kAppend);
    if (opened.error != 0) return;  // the echo is a copy; the screen output goes on
    printer_ = opened.handle;
  }
  host_.files.write(printer_, std::span<const std::uint8_t>(&byte, 1));
}

void Console::StatementCheck() {
  ++statements_;
  checkKeys();
}

void Console::checkKeys() {
  if (takeKeyFlags()) waitWhilePaused();
}

bool Console::takeKeyFlags() {
  host_.keys.pump();
  const host::KeyFlags flags = host_.keys.takeFlags();
  if (noteEnd(flags)) throw ProgramEnd{};
  if (flags.echo_presses % 2 != 0) printer_echo_ = !printer_echo_;
  if (flags.break_requested) throw BreakRequest{};
  return flags.pause_presses % 2 != 0;
}

bool Console::noteEnd(const host::KeyFlags& flags) {
  if (flags.end_signal != 0 && end_signal_ == 0) end_signal_ = flags.end_signal;
  const bool ends = flags.quit_requested || flags.end_signal != 0;
  if (ends) cut_short_ = true;
  return ends;
}

bool Console::endCameMeanwhile() {
  // Looked at, not taken: the next statement takes it and ends the run, and a key log
  // counts no check here.
  host_.keys.pump();
  return cut_short_ || host_.keys.cutShortPending();
}

void Console::noteLateEnd() {
  // A signal that interrupted a blocking read may not have been looked at yet.
  host_.keys.pump();
  noteEnd(host_.keys.takeFlags());
}

void Console::waitWhilePaused() {
  do host_.keys.waitForFlags(std::nullopt);
  while (!takeKeyFlags());
}

void Console::SetGraphicsMode(int mode) {
  StatementCheck();
  screen_.SetGraphicsMode(mode);
}

void Console::ClearScreen() {
  StatementCheck();
  screen_.ClearScreen();
}

void Console::SetTextColor(int colour) {
  StatementCheck();
  screen_.SetTextColor(colour);
}

void Console::MoveCursor(int row, int column) {
  StatementCheck();
  screen_.MoveCursor(row, column);
}

void Console::PrintText(std::string_view text, bool ending) {
  StatementCheck();
  screen_.PrintText(text, ending);
}

void Console::PrintNumber(float value, bool ending) {
  StatementCheck();
  screen_.PrintText(NumberToText(value) + ' ', ending);
}

void Console::PrintSpaces(int count) {
  StatementCheck();
  screen_.PrintSpaces(count);
}

void Console::FillBox(float x1, float y1, float x2, float y2, int colour) {
  StatementCheck();
  screen_.FillBox(x1, y1, x2, y2, colour);
}

void Console::Beep() {
  StatementCheck();
  ringBell();
}

void Console::ringBell() {
  tune_.bell();
  // A redirected standard output gets the bell character itself.
  if (!host_.streams.outputIsConsole()) host_.streams.writeOutput("\a");
}

std::string Console::PollKey() {
  StatementCheck();
  const auto key = keyboard_.poll();
  if (!key) return {};
  if (key->extended()) return std::string{'\0', static_cast<char>(key->scan)};
  return std::string(1, static_cast<char>(key->code));
}

void Console::InputLine(std::string_view prompt, bool question_mark, std::string& target) {
  StatementCheck();
  inputInto(*this, prompt, question_mark, InputTarget{&target});
}

void Console::InputLine(std::string_view prompt, bool question_mark, float& target) {
  StatementCheck();
  inputInto(*this, prompt, question_mark, InputTarget{&target});
}

void Console::waitForInput() {
  keyboard_.waitForInput(std::nullopt);
}

void Console::PlayTune(std::string_view tune) {
  StatementCheck();
  tune_.PlayTune(tune);
}

void Console::OpenFile(std::string_view name, int number, FileMode mode) {
  StatementCheck();
  files_.OpenFile(name, number, mode);
}

void Console::WriteItem(int number, std::string_view text) {
  StatementCheck();
  files_.WriteItem(number, text);
}

void Console::WriteItem(int number, float value) {
  StatementCheck();
  files_.WriteItem(number, value);
}

void Console::ReadField(int number, std::string& target) {
  StatementCheck();
  console::ReadField(files_, number, target);
}

void Console::ReadField(int number, float& target) {
  StatementCheck();
  console::ReadField(files_, number, target);
}

void Console::CloseFile(int number) {
  StatementCheck();
  files_.CloseFile(number);
}

void Console::CloseAllFiles() {
  StatementCheck();
  files_.CloseAllFiles();
}

void Console::SetErrorTrap(bool armed) {
  StatementCheck();
  if (!armed && errors_.handling()) {
    errors_.SetErrorTrap(false);
    raiseError(errors_.ErrorNumber());
  }
  errors_.SetErrorTrap(armed);
}

void Console::enterPlace(std::uint16_t place) {
  place_ = place;
  statements_ = 0;
}

void Console::resetSoundAndFiles() {
  tune_.stop();
  files_.CloseAllFiles();
}

void Console::closeFilesForTheEnd() {
  noteLateEnd();
  if (cut_short_) {
    // The run did not get to the end of what it was writing: a save in progress is
    // half a graph, and the graph it would replace is worth more.
    files_.abandonAllFiles();
  } else {
    // A failure while ending is reported, and the end goes on: every file is closed
    // whether or not one of them fails.
    try {
      files_.CloseAllFiles();
    } catch (const RuntimeError& e) {
      errors_.take(e.number, currentPlace());
      writeReportText("\r\n" + untrappedReport(e.number, errors_.place()) + "\r\n");
    }
  }
  if (printer_ >= 0) host_.files.close(printer_);
  printer_ = -1;
}

void Console::writeReportText(std::string_view text) {
  if (host_.streams.outputIsConsole() && screen_.inGraphicsMode()) {
    // On the console the report is drawn at the cursor, and kept on standard error so that
    // it survives the closed window.
    char previous = 0;
    for (const char c : text) {
      // One line end on the screen for the two bytes 13, 10.
      if (!(c == '\n' && previous == '\r')) screen_.PutChar(static_cast<std::uint8_t>(c));
      previous = c;
    }
    host_.streams.writeError(text);
  } else {
    host_.streams.writeOutput(text);
  }
}

void Console::endPath(bool key_prompt) {
  closeFilesForTheEnd();
  tune_.stop();
  tune_.finishBell();
  host_.tone.stop();
  // Without the graphics screen there is nothing to show the prompt on or take a key from.
  if (key_prompt && !keyboard_.redirected() && host_.streams.outputIsConsole() &&
      screen_.inGraphicsMode()) {
    writeReportText("\r\nHit any key to return to system");
    host_.clock.sleepUntil(host_.clock.now() + kPromptPause);
    keyboard_.discard();
    try {
      keyboard_.wait([this] {
        host_.keys.pump();
        if (noteEnd(host_.keys.takeFlags())) throw ProgramEnd{};
      });
    } catch (const ProgramEnd&) {
      // A closed window or an end signal answers the prompt too.
    }
    writeReportText("\r\n");
  }
  screen_.restoreDisplay();
  ended_ = true;
}

int Console::exitStatus(int status) {
  noteLateEnd();
  // As shells expect of a program that a signal ended.
  return end_signal_ != 0 ? 128 + end_signal_ : status;
}

int Console::endProgram() {
  errors_.beginEnd(false);
  endPath(false);
  return exitStatus(0);
}

int Console::endAfterBreak() {
  cut_short_ = true;
  errors_.beginEnd(true);
  keyboard_.discard();
  writeReportText("*Break*");
  endPath(true);
  return exitStatus(0);
}

int Console::endAfterUntrappedError(int error_number) {
  errors_.beginEnd(true);
  writeReportText("\r\n" + untrappedReport(error_number, errors_.place()) + "\r\n");
  endPath(true);
  // A script that ran the program must learn that it failed.
  return exitStatus(1);
}

}  // namespace graf::console
