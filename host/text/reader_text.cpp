#include "host/text/reader_text.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "host/text/text_grid.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {

namespace {

// The row where the chart's texts stand, and the one of its values; bars fill those
// between.
constexpr int kTextsRow = 1;
constexpr int kValuesRow = 28;

// The shades and blocks: a bar's cells, and the cursor (a full or a lower half block).
bool isBlock(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
}

bool isCursor(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return code == 219 || code == 220;
}

struct Word {
  std::string text;
  int middle2;  // twice the column of its middle, so that halves stay whole
};

// The runs of characters of a row that blanks separate.
std::vector<Word> wordsOf(const std::string& row) {
  std::vector<Word> words;
  for (std::size_t at = 0; at < row.size();) {
    if (row[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(row.find(' ', at), row.size());
    words.push_back({row.substr(at, end - at), static_cast<int>(at + end - 1)});
    at = end;
  }
  return words;
}

std::string withoutBlocks(std::string row) {
  for (char& c : row) {
    if (isBlock(c)) c = ' ';
  }
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// A chart's screen: bars (and nothing else) between the row of its texts and the row of
// its values, which holds something.
bool isChart(const std::vector<std::string>& rows) {
  bool bars = false;
  for (int row = kTextsRow + 1; row < kValuesRow; ++row) {
    for (const char c : rows[row - 1]) {
      if (isBlock(c)) {
        bars = true;
      } else if (c != ' ') {
        return false;
      }
    }
  }
  for (int row = kValuesRow + 1; row <= kTextRows; ++row) {
    if (!withoutBlocks(rows[row - 1]).empty()) return false;
  }
  return bars && !withoutBlocks(rows[kValuesRow - 1]).empty();
}

// Each value with the words of the texts standing nearest to it (a text is printed
// centred over its bar, as its value is under it).
std::string chartSummary(const std::vector<std::string>& rows) {
  const std::vector<Word> values = wordsOf(withoutBlocks(rows[kValuesRow - 1]));
  std::vector<std::string> names(values.size());
  for (const Word& word : wordsOf(withoutBlocks(rows[kTextsRow - 1]))) {
    std::size_t nearest = 0;
    int distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int d = std::abs(values[i].middle2 - word.middle2);
      if (d < distance) distance = d, nearest = i;
    }
    if (!names[nearest].empty()) names[nearest] += ' ';
    names[nearest] += word.text;
  }
  std::string summary;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) summary += ", ";
    if (!names[i].empty()) summary += cp437ToUtf8(names[i]) + ' ';
    summary += cp437ToUtf8(values[i].text);
  }
  return summary;
}

}  // namespace

ReaderText readerText(const Display::TextRows& rows) {
  std::vector<std::string> codes;
  for (int row = 1; row <= kTextRows; ++row) codes.push_back(rows(row));
  ReaderText text;
  if (isChart(codes)) {
    text.lines.push_back(chartSummary(codes));
    return text;
  }
  for (int row = 1; row <= kTextRows; ++row) {
    const std::string& line = codes[static_cast<std::size_t>(row - 1)];
    for (std::size_t at = 0; at < line.size(); ++at) {
      if (isCursor(line[at])) {
        text.cursor_row = row;
        text.cursor_column = static_cast<int>(at) + 1;
      }
    }
    text.lines.push_back(cp437ToUtf8(withoutBlocks(line)));
  }
  return text;
}

std::string joinedLines(const ReaderText& text) {
  std::string joined;
  for (const std::string& line : text.lines) joined += line + '\n';
  return joined;
}

}  // namespace graf::host
