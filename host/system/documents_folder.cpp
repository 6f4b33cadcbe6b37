/*
 * Joins the folder name to the documents root and creates what is missing, passing on the root's
 * error unchanged.
 */
#include "host/system/documents_folder.h"

#include <system_error>

namespace graf::host {

std::optional<std::filesystem::path> documentsFolder(const std::string& folder_name,
                                                     std::string& error) {
  const std::optional<std::filesystem::path> documents = documentsRoot(error);
  if (!documents) return std::nullopt;
  const std::filesystem::path folder = *documents / folder_name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // create_directories also returns false for a folder that already exists, so the error code and
  // this check decide instead.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error = "cannot make " + folder.string();
    return std::nullopt;
  }
  return folder;
}

}  // namespace graf::host
