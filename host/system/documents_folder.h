#pragma once

// Where a program started from the desktop keeps its files: a folder of its own in the
// user's documents folder, as the system names it (the XDG user directories on POSIX,
// the known Documents folder on Windows).

#include <filesystem>
#include <optional>
#include <string>

namespace graf::host {

// The user's documents folder as the system names it; nothing (`error` says why) when
// there is no home or the system names none.
std::optional<std::filesystem::path> documentsRoot(std::string& error);

// DOCUMENTS/`folder_name`, created when missing; nothing when there is no home or
// documents folder, or the folder cannot be made (`error` says why).
std::optional<std::filesystem::path> documentsFolder(const std::string& folder_name,
                                                     std::string& error);

}  // namespace graf::host
