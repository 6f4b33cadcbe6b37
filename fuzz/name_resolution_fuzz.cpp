// Arbitrary names resolved and mapped onto the host: every name is either refused with
// a name error or becomes a full name that stays inside the start directory.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/errors/errors.h"
#include "console/files/name_resolution.h"
#include "host/host_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace graf;
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const auto directory_of = [](char drive) -> std::optional<std::string> {
    if (drive == 'C') return "\\";
    if (drive == 'D') return "\\DATA\\SUB";
    return std::nullopt;
  };
  const console::ResolvedName resolved = console::resolveFileName(name, 'C', directory_of);
  if (resolved.error != 0) {
    if (resolved.error != console::kBadFileNameOrNumber &&
        resolved.error != console::kBadFileName && resolved.error != console::kDeviceUnavailable)
      std::abort();
    return 0;
  }
  const std::string& full = resolved.full_name;
  if (full.size() > 129 || full.size() < 3 || full[1] != ':' || full[2] != '\\') std::abort();
  for (char c : full)
    if (c >= 'a' && c <= 'z') std::abort();
  const host::HostComponents mapped = host::hostComponents(full);
  if (mapped.error != 0 && mapped.error != host::error_number::kDeviceUnavailable) std::abort();
  for (const std::string& component : mapped.components)
    if (component.empty() || component == "." || component == ".." ||
        component.find('/') != std::string::npos)
      std::abort();
  return 0;
}
