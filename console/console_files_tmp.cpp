// Temporary until the file layer lands: every file is missing.
#include "console/console.h"
#include "console/errors.h"
namespace graf::console {
// The check comes first, so a pending break or quit is acted on before the error is raised.
void Console::OpenFile(std::string_view, int, FileMode) {
  StatementCheck();
  raise(kFileNotFound);
}
void Console::WriteItem(int, std::string_view) {
  StatementCheck();
  raise(kBadFileNameOrNumber);
}
void Console::WriteItem(int, float) {
  StatementCheck();
  raise(kBadFileNameOrNumber);
}
void Console::ReadField(int, std::string&) {
  StatementCheck();
  raise(kBadFileNameOrNumber);
}
void Console::ReadField(int, float&) {
  StatementCheck();
  raise(kBadFileNameOrNumber);
}
// Closing raises no error of its own: no open succeeds here, so there is nothing to close.
void Console::CloseFile(int) {
  StatementCheck();
}
void Console::CloseAllFiles() {
  StatementCheck();
}
}  // namespace graf::console
