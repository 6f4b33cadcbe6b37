#pragma once

// graf's own messages (std::cerr, UTF-8 text) as the user's console shows text. On POSIX
// the bytes go out as they are. On Windows a console, or a pipe or file of a program
// started from one, takes its output code page: UTF-8 where that is UTF-8 (65001),
// else each character in that code page ('?' where it has none); a line ends in CR LF,
// as Windows text does. Called once, before the first message.

namespace graf::host {

void writeMessagesAsTheConsoleShows();

}  // namespace graf::host
