#pragma once

// Where a program started from the desktop keeps its files: a folder of its own in the
// user's documents directory, as the XDG user directories name it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace graf::host {

// The documents directory: XDG_DOCUMENTS_DIR from `user_dirs_text` (the text of
// user-dirs.dirs, "$HOME/..." or an absolute path), else `home`, as xdg-user-dir does.
std::filesystem::path documentsDirectory(const std::string& user_dirs_text,
                                         const std::filesystem::path& home);

// DOCUMENTS/`folder_name`, created when missing; nothing when there is no home or the
// folder cannot be made (`error` says why).
std::optional<std::filesystem::path> documentsFolder(const std::string& folder_name,
                                                     std::string& error);

}  // namespace graf::host
