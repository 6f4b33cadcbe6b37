#include "console/files/field_reader.h"

#include "console/errors/errors.h"
#include "console/field_kind.h"
#include "console/numbers/number_reading.h"

namespace graf::console {

namespace {

constexpr int kEnd = -1;
constexpr int kBlank = 32;
constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kQuote = 34;
constexpr int kComma = 44;
// A text holds at most this many bytes; a longer field, of either kind, is refused rather
// than gathered without bound from an arbitrary file. Only the bytes a field keeps count:
// the ones it drops never reach a text. A run of them ends with the file, and the check
// before every block read lets Ctrl+Break and the end signals in meanwhile.
constexpr std::size_t kMaxFieldBytes = 32767;

class FieldScanner {
 public:
  explicit FieldScanner(FileTable::Input input) : in_(input) {}

  // The bytes of the next field, its delimiters consumed.
  std::string field(FieldKind kind) {
    int byte = in_.next();
    while (byte == kBlank) byte = in_.next();
    if (byte == kEnd) raiseError(kInputPastEnd);
    if (kind == FieldKind::kText && byte == kQuote) return quoted();
    return unquoted(kind, byte);
  }

 private:
  std::string quoted() {
    std::string bytes;
    for (int byte = in_.next(); byte != kEnd && byte != kQuote; byte = in_.next()) {
      if (byte == 0)
        in_.skipRun(0);
      else
        keep(bytes, byte);
    }
    afterField();
    return bytes;
  }

  std::string unquoted(FieldKind kind, int byte) {
    std::string bytes;
    bool after_line_feed = false;
    for (;; byte = in_.next()) {
      if (byte == kEnd || byte == kComma) return bytes;
      if (byte == kCarriageReturn && !after_line_feed) {
        lineEnd();
        return bytes;
      }
      if (byte == kBlank && kind == FieldKind::kNumber) {
        afterField();
        return bytes;
      }
      if (byte == kCarriageReturn) {
        after_line_feed = false;
        continue;
      }
      after_line_feed = byte == kLineFeed;
      if (byte == 0) {
        in_.skipRun(0);
        continue;
      }
      if (byte == kLineFeed && kind == FieldKind::kText) continue;
      keep(bytes, byte);
    }
  }

  // After a closing quote or the blank that ended a number: blanks, then a comma or a
  // line end belongs to this field; anything else begins the next one.
  void afterField() {
    int byte = in_.next();
    while (byte == kBlank) byte = in_.next();
    if (byte == kEnd || byte == kComma) return;
    if (byte == kCarriageReturn)
      lineEnd();
    else
      in_.putBack(static_cast<std::uint8_t>(byte));
  }

  // A device would wait for the byte after the carriage return, so it is not read ahead.
  void lineEnd() {
    if (in_.isDevice()) return;
    const int byte = in_.next();
    if (byte != kEnd && byte != kLineFeed) in_.putBack(static_cast<std::uint8_t>(byte));
  }

  static void keep(std::string& bytes, int byte) {
    if (bytes.size() == kMaxFieldBytes) raiseError(kOutOfStringSpace);
    bytes += static_cast<char>(byte);
  }

  FileTable::Input in_;
};

// The value of a text field: blanks at its start skipped; then either the part between
// a double quote and the next one, or the rest without its trailing blanks.
std::string textValue(const std::string& field) {
  std::size_t start = 0;
  while (start < field.size() &&
         (field[start] == kBlank || field[start] == kTab || field[start] == kLineFeed))
    ++start;
  if (start < field.size() && field[start] == kQuote) {
    const std::size_t close = field.find(static_cast<char>(kQuote), start + 1);
    const std::size_t end = close == std::string::npos ? field.size() : close;
    return field.substr(start + 1, end - start - 1);
  }
  std::size_t end = field.size();
  while (end > start && field[end - 1] == kBlank) --end;
  return field.substr(start, end - start);
}

}  // namespace

void ReadField(FileTable& files, int number, std::string& target) {
  FieldScanner scanner(files.input(number));
  target = textValue(scanner.field(FieldKind::kText));
}

void ReadField(FileTable& files, int number, float& target) {
  FieldScanner scanner(files.input(number));
  target = TextToNumber(scanner.field(FieldKind::kNumber)).value;
}

}  // namespace graf::console
