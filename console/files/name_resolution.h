#pragma once

// File names: the device names of the console layer, and the resolution of every other
// name into a full name D:\DIR\NAME.EXT in upper case.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace graf::console {

enum class DeviceKind { kKeyboard, kScreen, kConsole, kCom1, kCom2, kLpt1, kLpt2, kLpt3, kPipe };

// Four letters of a device (any case), a colon, and any option text after it.
std::optional<DeviceKind> deviceNamed(std::string_view name);

// The host file of a printer (kLpt1..kLpt3): LPTn.PRN in the root of `drive`. It keeps
// everything ever printed, by the printer devices and by the printer echo alike.
std::string printerFileName(DeviceKind printer, char drive);

struct ResolvedName {
  std::string full_name;
  int error = 0;  // 52, 64 or 68; then full_name is empty
};

// The current directory of a drive ("\" or "\DIR"), nothing when there is no such drive.
using DirectoryOf = std::function<std::optional<std::string>(char drive)>;

// Resolves a name that is not a device name. Longest full name: 129 characters.
ResolvedName resolveFileName(std::string_view name, char current_drive,
                             const DirectoryOf& directory_of);

}  // namespace graf::console
