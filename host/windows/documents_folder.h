#pragma once

// Where a program started from the desktop keeps its files: a folder of its own in the
// user's Documents folder, as Windows names it.

#include <filesystem>
#include <optional>
#include <string>

namespace graf::host {

// DOCUMENTS\`folder_name`, created when missing; nothing when Windows names no Documents
// folder or the folder cannot be made (`error` says why).
std::optional<std::filesystem::path> documentsFolder(const std::string& folder_name,
                                                     std::string& error);

}  // namespace graf::host
