/*
 * Arguments and paths pass as the bytes they are.
 */
#include "host/system/command_line.h"

#include <algorithm>

namespace graf::host {

std::vector<std::string> programArguments(int argc, char** argv) {
  // Skips the program's name; with argc 0 the range is empty, not reversed.
  return {argv + std::min(argc, 1), argv + argc};
}

std::filesystem::path pathFromText(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string textOfPath(const std::filesystem::path& path) {
  return path.string();
}

}  // namespace graf::host
