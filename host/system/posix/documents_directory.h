#pragma once

#include <filesystem>
#include <string>

namespace graf::host {

// The documents directory: XDG_DOCUMENTS_DIR from `user_dirs_text` (the text of
// user-dirs.dirs, "$HOME/..." or an absolute path), else `home`, as xdg-user-dir does.
std::filesystem::path documentsDirectory(const std::string& user_dirs_text,
                                         const std::filesystem::path& home);

}  // namespace graf::host
