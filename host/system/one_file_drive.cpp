/*
 * A drive of one file: its current directory is the root, and a name matches only as that file's
 * full path.
 */
#include "host/system/one_file_drive.h"

#include <algorithm>

namespace graf::host {

bool OneFileDrive::namesTheFile(std::string_view full_name) {
  const std::string wanted = std::string("C:\\") + kName;
  // Both ends are given, so a longer or shorter name fails; only ASCII letters fold.
  return std::equal(full_name.begin(), full_name.end(), wanted.begin(), wanted.end(),
                    [](char a, char b) {
                      const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
                      return upper(a) == upper(b);
                    });
}

std::optional<std::string> OneFileDrive::currentDirectory(char drive) {
  if (drive != kStartDrive) return std::nullopt;
  return "\\";
}

}  // namespace graf::host
