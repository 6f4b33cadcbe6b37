#pragma once

// The console layer as the program sees it: one object owning the screen, the keyboard,
// the tune player, the file table and the error state for the whole run. Every operation
// begins with `StatementCheck`, so the program never has to remember it.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors/error_state.h"
#include "console/files/file_table.h"
#include "console/input/keyboard.h"
#include "console/screen/screen.h"
#include "console/sound/tune_player.h"
#include "host/host.h"

namespace graf::console {

class Console {
 public:
  explicit Console(host::Host& host);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Screen and text output.
  void SetGraphicsMode(int mode);
  void ClearScreen();
  void SetTextColor(int colour);
  void MoveCursor(int row, int column);
  void PrintText(std::string_view text, bool ending);
  void PrintNumber(float value, bool ending);
  void PrintSpaces(int count);
  void FillBox(float x1, float y1, float x2, float y2, int colour);
  void Beep();

  // Keys.
  std::string PollKey();
  // Blocks until a key or a key flag arrives; a wait, not an operation of its own.
  void waitForInput();
  void InputLine(std::string_view prompt, bool question_mark, std::string& target);
  void InputLine(std::string_view prompt, bool question_mark, float& target);

  // Tune.
  void PlayTune(std::string_view tune);

  // Sequential files.
  void OpenFile(std::string_view name, int number, FileMode mode);
  void WriteItem(int number, std::string_view text);
  void WriteItem(int number, float value);
  void ReadField(int number, std::string& target);
  void ReadField(int number, float& target);
  void CloseFile(int number);
  void CloseAllFiles();

  // Break, pause and printer echo: `StatementCheck` begins every operation and counts it
  // for the place of an error; `checkKeys` is the same check inside the waits.
  void StatementCheck();
  void checkKeys();
  // The bell inside an operation: a refused key, a printed code 7.
  void ringBell();

  // Errors.
  void SetErrorTrap(bool armed);
  ErrorState& errors() { return errors_; }
  // The program entered one of its named places; the place of an error is counted from
  // here.
  void enterPlace(std::uint16_t place);
  ErrorPlace currentPlace() const { return {place_, statements_}; }
  // Tells the display which document the screen shows (empty: none). Not an operation: it
  // neither checks the keys nor counts as a statement.
  void showDocumentName(std::string_view name) { host_.display.showDocumentName(name); }

  // The layer's share of the state reset, in two halves around the program's own: first
  // the tune stopped and every file written back and closed (a failure there still
  // reaches the trap), last the error state cleared.
  void resetSoundAndFiles();
  void clearErrorState() { errors_.clear(); }

  // The three ways to the end. Each closes files, stops the sound, shows the key prompt
  // where the way asks for it, restores the display and gives the exit status: 128 + the
  // signal number when an end signal was caught. A run cut short (Ctrl+Break, a closed
  // window, an end signal) abandons the files still open; the others write them back.
  int endProgram();
  int endAfterBreak();
  int endAfterUntrappedError(int error_number);

  Screen& screen() { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  TunePlayer& tune() { return tune_; }
  FileTable& files() { return files_; }

 private:
  void writeReportText(std::string_view text);
  void endPath(bool key_prompt);
  // Acts on the key flags; true when the pause key was pressed (an odd number of times).
  bool takeKeyFlags();
  // Notes a closed window or an end signal among `flags`; true when there is one.
  bool noteEnd(const host::KeyFlags& flags);
  void noteLateEnd();
  // Whether the run was cut short, or an end (a terminal gone, a closed window, a signal,
  // a break) came since the last statement: asked before an open file replaces the old one.
  bool endCameMeanwhile();
  void waitWhilePaused();
  void echoToPrinter(std::uint8_t byte);
  void closeFilesForTheEnd();
  int exitStatus(int status);

  host::Host& host_;
  Screen screen_;
  Keyboard keyboard_;
  ErrorState errors_;
  TunePlayer tune_;
  FileTable files_;
  bool printer_echo_ = false;
  host::FileHandle printer_ = -1;
  std::uint16_t place_ = 0;
  std::uint16_t statements_ = 0;
  bool ended_ = false;
  int end_signal_ = 0;      // the first end signal seen
  bool cut_short_ = false;  // ended by Ctrl+Break, a closed window or an end signal
};

}  // namespace graf::console
