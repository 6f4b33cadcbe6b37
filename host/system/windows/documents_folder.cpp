/*
 * Asks the Windows shell where the user's Documents folder is now, which may not be its default
 * place.
 */
#include "host/system/documents_folder.h"

#include <shlobj.h>
#include <windows.h>

namespace graf::host {

std::optional<std::filesystem::path> documentsRoot(std::string& error) {
  // The call requires room for MAX_PATH characters.
  wchar_t documents[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) != S_OK) {
    error = "Windows names no Documents folder";
    return std::nullopt;
  }
  return std::filesystem::path(documents);
}

}  // namespace graf::host
