/*
 * Finds the documents directory from HOME and the user-dirs.dirs file in the configuration folder.
 * The file's text is read whole and searched line by line, and home itself is the answer when no
 * line gives a usable value. Only a missing or relative HOME is an error.
 */
#include "host/system/documents_folder.h"

#include "host/system/posix/documents_directory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace graf::host {

namespace {

// A file that cannot be opened gives empty text, which leads documentsDirectory to home.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path configHome(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over, as the XDG specification asks.
  if (config != nullptr && config[0] == '/') return config;
  return home / ".config";
}

}  // namespace

std::filesystem::path documentsDirectory(const std::string& user_dirs_text,
                                         const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
  std::istringstream lines(user_dirs_text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto start = line.find_first_not_of(" \t");
    // The key must be the first thing after the blanks, so a line commented out with # does not
    // match.
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    const auto value_start = start + kKey.size();
    const auto value_end = line.find('"', value_start);
    if (value_end == std::string::npos) continue;
    const std::string value = line.substr(value_start, value_end - value_start);
    constexpr std::string_view kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0) {
      const std::string rest = value.substr(kHome.size());
      if (rest.empty()) return home;
      // The slash is dropped because joining an absolute path would replace home: "$HOME/Papers"
      // with home /home/u gives /home/u/Papers. Something like "$HOMEX" matches neither case, and
      // the search goes on.
      if (rest[0] == '/') return home / rest.substr(1);
    } else if (!value.empty() && value[0] == '/') {
      return value;
    }
  }
  return home;
}

std::optional<std::filesystem::path> documentsRoot(std::string& error) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    error = "HOME is not set";
    return std::nullopt;
  }
  return documentsDirectory(fileText(configHome(home) / "user-dirs.dirs"), home);
}

}  // namespace graf::host
