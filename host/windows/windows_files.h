#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "host/host_files.h"

namespace graf::host {

// Files in a Windows folder tree: drive C: is `start_directory`, whose own folder is the
// root. Each component is found as Windows finds names, without regard to case; new
// files get lower-case names. Every name is resolved beneath the start folder: a link or
// junction on the way may lead anywhere inside it, one that leads outside is error 70.
// Only regular disk files are opened (a folder, a device or a pipe is error 75); a name
// that Windows keeps for a device (con, nul.grf, lpt1.prn) is a disk file with "_" after
// its base name (con_, nul_.grf, lpt1_.prn), never the device. A file
// opened for writing is written to a new hidden file beside it that replaces it, under
// the name found, only when closed complete and flushed.
class WindowsFiles final : public HostFiles {
 public:
  // Throws std::system_error when the start folder cannot be opened.
  explicit WindowsFiles(const std::filesystem::path& start_directory);
  ~WindowsFiles() override;
  WindowsFiles(const WindowsFiles&) = delete;
  WindowsFiles& operator=(const WindowsFiles&) = delete;

  char currentDrive() override { return kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override;
  OpenResult open(std::string_view full_name, OpenMode mode) override;
  bool isDevice(FileHandle handle) override;
  int close(FileHandle handle) override;
  int discard(FileHandle handle) override;
  TransferResult read(FileHandle handle, std::span<std::uint8_t> into) override;
  TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes) override;
  int truncate(FileHandle handle) override;

  // The start folder as Windows names it in the end, links resolved ("\\?\C:\...").
  const std::wstring& rootPath() const { return root_; }

 private:
  // A file open on the host; a replacement is written under `temporary` in `folder` and
  // becomes `target` there when closed.
  struct OpenFile {
    void* handle = nullptr;
    std::wstring folder;
    std::wstring temporary;
    std::wstring target;
    unsigned long attributes = 0;  // the replaced file's, to keep
  };
  struct Entry;

  Entry find(const std::vector<std::string>& components, bool for_writing);
  bool beneathRoot(void* handle);
  OpenResult keep(OpenFile file);
  OpenResult openReplacement(const std::wstring& folder, const std::wstring& target,
                             unsigned long old_attributes);

  std::wstring root_;
  std::unordered_map<FileHandle, OpenFile> open_;
  FileHandle next_handle_ = 1;
};

}  // namespace graf::host
