/*
 * Walks a typed line once from left to right, reading one value per expected field and checking
 * the separator after each. The position is shared: readText and readNumber each leave it where a
 * comma or the end of the line must stand. The first misfit refuses the whole line, so no partial
 * list of values gets out.
 */
#include "console/input/answer_fields.h"

#include "console/errors/errors.h"
#include "console/numbers/number_reading.h"

namespace graf::console {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  return pos;
}

// A text field from `pos`; returns the value and moves `pos` to the separator.
std::string readText(std::string_view line, std::size_t& pos) {
  pos = skipBlanks(line, pos);
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    std::string value(line.substr(pos + 1, end - pos - 1));
    // Blanks after the closing quote are passed over, but other text is not: in "A" B the position
    // stops at B and splitLine refuses the line.
    pos = close == std::string_view::npos ? end : skipBlanks(line, close + 1);
    return value;
  }
  const std::size_t comma = line.find(',', pos);
  const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
  std::string_view value = line.substr(pos, end - pos);
  // Only spaces are trimmed at the end; a tab typed there stays part of the answer.
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  pos = end;
  return std::string(value);
}

}  // namespace

SplitResult splitLine(std::string_view line, std::span<const FieldKind> fields) {
  std::vector<FieldValue> values;
  values.reserve(fields.size());
  std::size_t pos = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] == FieldKind::kText) {
      values.emplace_back(readText(line, pos));
    } else {
      const NumberReading reading = readNumber(line, pos);
      if (const auto* refused = std::get_if<NumberRefused>(&reading)) {
        return LineRefusal{errorMessage(refused->error)};
      }
      const auto& read = std::get<NumberRead>(reading);
      values.emplace_back(read.value);
      pos = read.end;
    }
    const bool last = i + 1 == fields.size();
    if (last) {
      // Anything left over means too many fields: "A,B" for a single text stops at the comma and
      // is refused.
      if (pos != line.size()) return LineRefusal{};
    } else {
      // A line with too few fields ends here, as no comma follows the last value.
      if (pos >= line.size() || line[pos] != ',') return LineRefusal{};
      ++pos;
    }
  }
  return values;
}

}  // namespace graf::console
