#include "host/system/documents_folder.h"

#include <shlobj.h>
#include <windows.h>

#include <system_error>

namespace graf::host {

std::optional<std::filesystem::path> documentsFolder(const std::string& folder_name,
                                                     std::string& error) {
  wchar_t documents[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) != S_OK) {
    error = "Windows names no Documents folder";
    return std::nullopt;
  }
  const std::filesystem::path folder = std::filesystem::path(documents) / folder_name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error = "cannot make " + folder.string();
    return std::nullopt;
  }
  return folder;
}

}  // namespace graf::host
