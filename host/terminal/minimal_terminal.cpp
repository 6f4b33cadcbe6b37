// The yardstick of graf's first banner in a terminal: the least a program can do to show
// a screen of 80x30 coloured cells. It takes the terminal in raw mode, draws the cells on
// the alternate screen in one write, with the banner's text in its frame's place, waits
// for one key and gives the terminal back.

#include <termios.h>
#include <unistd.h>

#include <string>

int main() {
  termios saved{};
  if (::tcgetattr(0, &saved) != 0) return 1;
  termios raw = saved;
  ::cfmakeraw(&raw);
  ::tcsetattr(0, TCSANOW, &raw);
  std::string out = "\x1b[?1049h\x1b[?25l\x1b[H";
  for (int row = 1; row <= 30; ++row) {
    out += "\x1b[" + std::to_string(row) + "H\x1b[48;5;" + std::to_string(16 + row) + "m";
    out += row == 2 ? std::string(22, ' ') + "WELCOME TO PORVANEK MERIDOTAK" + std::string(29, ' ')
                    : std::string(80, ' ');
  }
  if (::write(1, out.data(), out.size()) != static_cast<ssize_t>(out.size())) return 1;
  char key = 0;
  if (::read(0, &key, 1) < 0) return 1;
  const std::string back = "\x1b[0m\x1b[?25h\x1b[?1049l";
  if (::write(1, back.data(), back.size()) < 0) return 1;
  ::tcsetattr(0, TCSANOW, &saved);
  return 0;
}
