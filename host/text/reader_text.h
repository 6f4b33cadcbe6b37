#pragma once

// The screen as a screen reader is given it: its rows of text without the block glyphs
// that bars and the cursor are drawn with, and a chart as its texts and values in order
// ("jedna 10, dva 20, tri 5") instead of rows of bars.

#include <string>
#include <vector>

#include "host/host.h"

namespace graf::host {

struct ReaderText {
  std::vector<std::string> lines;  // UTF-8, without trailing blanks
  // Where the cursor stands (1-based), 0 where the screen shows none.
  int cursor_row = 0;
  int cursor_column = 0;
};

ReaderText readerText(const Display::TextRows& rows);

// The lines joined by line ends, as the page takes them.
std::string joinedLines(const ReaderText& text);

}  // namespace graf::host
