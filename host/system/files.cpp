#include "host/system/files.h"

#include "files_side.h"

namespace graf::host {

SystemFiles::SystemFiles(const std::filesystem::path& start_directory)
    : side_(std::make_unique<Side>(start_directory)) {}

SystemFiles::~SystemFiles() = default;

std::optional<std::string> SystemFiles::currentDirectory(char drive) {
  if (drive != kStartDrive) return std::nullopt;
  return "\\";
}

OpenResult SystemFiles::open(std::string_view full_name, OpenMode mode) {
  return side_->open(full_name, mode);
}

bool SystemFiles::isDevice(FileHandle handle) {
  return side_->isDevice(handle);
}

int SystemFiles::close(FileHandle handle) {
  return side_->close(handle);
}

int SystemFiles::discard(FileHandle handle) {
  return side_->discard(handle);
}

TransferResult SystemFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
  return side_->read(handle, into);
}

TransferResult SystemFiles::write(FileHandle handle, std::span<const std::uint8_t> bytes) {
  return side_->write(handle, bytes);
}

int SystemFiles::truncate(FileHandle handle) {
  return side_->truncate(handle);
}

}  // namespace graf::host
