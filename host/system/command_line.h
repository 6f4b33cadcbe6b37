#pragma once

// The program's arguments as UTF-8 text, as the system hands them over. On POSIX they are
// argv as it is (the shell has expanded any pattern). On Windows they are read as UTF-16
// from the process's command line, so a path outside the ANSI code page stays whole, and
// an argument that is not an option and holds * or ? in its last component is expanded as
// Windows programs do it themselves (a Command Prompt leaves the patterns to them): the
// entries it matches, sorted without regard to case, each with the folder as typed; a
// pattern that matches nothing stays as it is, so that its error names it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace graf::host {

std::vector<std::string> programArguments(int argc, char** argv);

// A path given as that UTF-8 text, and a path as UTF-8 text for a message: on POSIX the
// bytes as they are (a name need not be UTF-8 there), on Windows UTF-8 to and from the
// system's UTF-16.
std::filesystem::path pathFromText(std::string_view text);
std::string textOfPath(const std::filesystem::path& path);

}  // namespace graf::host
