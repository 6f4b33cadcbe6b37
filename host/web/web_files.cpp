/*
 * Passes file operations on to files_ and remembers in written_ which handles were opened for more
 * than reading, so that closing one of them posts the folder's changes to the page.
 */
#include "host/web/web_files.h"

#include "host/web/web_bridge.h"

namespace graf::host {

namespace {

constexpr const char* kDriveC = "/c";

// The folder exists and holds the page's files before SystemFiles opens it.
const char* restoredDriveC() {
  graf_web_restore_files(kDriveC);
  return kDriveC;
}

}  // namespace

WebFiles::WebFiles() : files_(restoredDriveC()) {}

OpenResult WebFiles::open(std::string_view full_name, OpenMode mode) {
  const OpenResult opened = files_.open(full_name, mode);
  // A failed open leaves no handle to remember.
  if (opened.error == error_number::kNone && mode != OpenMode::kRead)
    written_.insert(opened.handle);
  return opened;
}

int WebFiles::close(FileHandle handle) {
  const int error = files_.close(handle);
  // The changes are posted even when close reports an error. Erasing the handle keeps a later
  // read-only file with the same number from posting.
  if (written_.erase(handle) != 0) graf_web_post_changes(kDriveC);
  return error;
}

void WebFiles::import(std::string_view name, std::string_view bytes) {
  if (!isPlainFileName(name)) return;
  // The page's names are host names already (UTF-8), not code page 437.
  const std::string host_name = lowerCaseAscii(name);
  graf_web_store_file(kDriveC, host_name.c_str(), bytes.data(), bytes.size());
}

void WebFiles::remove(std::string_view name) {
  if (!isPlainFileName(name)) return;
  graf_web_remove_file(kDriveC, lowerCaseAscii(name).c_str());
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  for (const char c : name) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and be
    // refused as controls.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
  }
  return true;
}

}  // namespace graf::host
