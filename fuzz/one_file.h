/*
 * Serves the fuzz input from memory as a HostFiles: open takes any name in read mode, read hands
 * out the bytes in order, and opening for output, writing or truncating gives error 75. The
 * position belongs to the disk, not to a handle, and nothing sets it back, so a later open goes on
 * where reading stopped.
 */
#pragma once

// A disk on which every name opens the same read-only file: the fuzz input.

#include <string>

#include "host/host_files.h"

namespace graf::fuzz {

class OneFile final : public host::HostFiles {
 public:
  OneFile(std::string bytes, bool device) : bytes_(std::move(bytes)), device_(device) {}
  char currentDrive() override { return host::kStartDrive; }
  std::optional<std::string> currentDirectory(char drive) override {
    if (drive != host::kStartDrive) return std::nullopt;
    return "\\";
  }
  host::OpenResult open(std::string_view, host::OpenMode mode) override {
    if (mode != host::OpenMode::kRead) return {.error = 75};
    return {.handle = 3};
  }
  bool isDevice(host::FileHandle) override { return device_; }
  int close(host::FileHandle) override { return 0; }
  int discard(host::FileHandle) override { return 0; }
  host::TransferResult read(host::FileHandle, std::span<std::uint8_t> into) override {
    std::size_t n = 0;
    while (n < into.size() && position_ < bytes_.size())
      into[n++] = static_cast<std::uint8_t>(bytes_[position_++]);
    // n falls short of the request only when the bytes run out; after that it is 0.
    return {.bytes = n};
  }
  host::TransferResult write(host::FileHandle, std::span<const std::uint8_t>) override {
    return {.error = 75};
  }
  int truncate(host::FileHandle) override { return 75; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  bool device_;
};

}  // namespace graf::fuzz
