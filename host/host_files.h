#pragma once

// Files on the host: sequential byte files reached by resolved full names of the form
// C:\DIR\NAME.EXT. Drive C: is the directory the program was started in. Failures come
// back as the numbers of the run-time errors (host/error_numbers.h), plain ints.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/error_numbers.h"

namespace graf::host {

using FileHandle = int;

enum class OpenMode {
  kRead,    // an existing file, from its first byte
  kWrite,   // created empty when missing; an existing file is left as it is until closed
  kAppend,  // like kWrite, every write going to the end
};

struct OpenResult {
  FileHandle handle = -1;
  int error = error_number::kNone;
};

struct TransferResult {
  std::size_t bytes = 0;
  int error = error_number::kNone;
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // Drives: the drive of names without one, and the current directory of a drive ("\" or
  // "\DIR\SUB"); nothing for a drive the host does not have.
  virtual char currentDrive() = 0;
  virtual std::optional<std::string> currentDirectory(char drive) = 0;

  // Opening and closing. The name is a resolved full name.
  virtual OpenResult open(std::string_view full_name, OpenMode mode) = 0;
  // A character device or a pipe rather than a disk file.
  virtual bool isDevice(FileHandle handle) = 0;
  // Closes; a disk file opened for writing takes what was written only now.
  virtual int close(FileHandle handle) = 0;
  // Closes and keeps nothing that was written: a disk file opened for writing is left
  // as it was before the opening (a new one is not created).
  virtual int discard(FileHandle handle) = 0;

  // Transfers. A read of no bytes is the end of the file; a write that takes fewer bytes
  // than given, without an error, means the medium is full.
  virtual TransferResult read(FileHandle handle, std::span<std::uint8_t> into) = 0;
  virtual TransferResult write(FileHandle handle, std::span<const std::uint8_t> bytes) = 0;
  // Cuts the file to length zero.
  virtual int truncate(FileHandle handle) = 0;
};

// The host-side name mapping.
constexpr char kStartDrive = 'C';

struct HostComponents {
  std::vector<std::string> components;  // below the start directory; none for itself
  int error = error_number::kNone;
};

// Splits a resolved full name into the components to look up below the start directory.
// Other drives give 68; a component that could leave the start directory or is not a
// plain host name gives 64. The 129-character limit was already applied to the full name
// when it was resolved, so a deep start directory never makes a name too long.
HostComponents hostComponents(std::string_view full_name);

// Names on the host are UTF-8: a component's code page 437 characters above 127 are
// written as the Unicode characters they show (code 160 as U+00E1), the rest as they are.
std::string hostSpelling(std::string_view component);

// The code page 437 text a host name shows: the name itself when it is plain ASCII, and
// nothing when it is not valid UTF-8 or holds a character outside the code page's upper
// half; such a name is compared byte for byte, as a name from before names were UTF-8.
std::optional<std::string> cp437Reading(std::string_view host_name);

// The host names tried first for a component, in order of preference, before any
// directory is listed: its host spelling, the same in lower case, and (for a name with
// characters above 127) the raw bytes and their lower-case form that an older run
// created.
std::vector<std::string> preferredEntryNames(std::string_view component);

// Picks the directory entry that a resolved component names: the preferred names above
// in order, then the first other entry (in byte order) that matches without regard to
// the case of A..Z, read as code page 437 or byte for byte.
std::optional<std::string> matchEntry(std::string_view component,
                                      const std::vector<std::string>& entries);

// The host name of a file created for a component: its letters in lower case, spelt for
// the host.
std::string newEntryName(std::string_view component);

// A host name with its letters A..Z in lower case and nothing else changed.
std::string lowerCaseAscii(std::string_view host_name);

}  // namespace graf::host
