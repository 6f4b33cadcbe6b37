#pragma once

// What --help says that depends on the system graf was built for: the build picks one
// platform_help_*.cpp.

#include <string_view>

namespace graf::app {

struct PlatformHelp {
  std::string_view program;  // the program's name as it is typed
  std::string_view closing;  // the lines after the options: keys, files, exit statuses
};

const PlatformHelp& platformHelp();

}  // namespace graf::app
