#include <algorithm>

#include "host/host_files.h"

namespace graf::host {

namespace {

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

}  // namespace

HostComponents hostComponents(std::string_view full_name) {
  HostComponents result;
  if (full_name.size() < 3 || full_name[1] != ':' || full_name[2] != '\\') {
    result.error = error_number::kBadFileName;
    return result;
  }
  if (full_name[0] != kStartDrive) {
    result.error = error_number::kDeviceUnavailable;
    return result;
  }
  std::string_view rest = full_name.substr(3);
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    const std::string_view component = rest.substr(0, cut);
    // Resolution removes these; refusing them here keeps every path inside the start
    // directory even for a name that did not come through it.
    const bool plain = !component.empty() && component != "." && component != ".." &&
                       component.find('/') == std::string_view::npos &&
                       component.find('\0') == std::string_view::npos;
    if (!plain || (cut != std::string_view::npos && cut + 1 == rest.size())) {
      result.components.clear();
      result.error = error_number::kBadFileName;
      return result;
    }
    result.components.emplace_back(component);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  return result;
}

std::optional<std::string> matchEntry(std::string_view component,
                                      const std::vector<std::string>& entries) {
  const std::string lower = newEntryName(component);
  const std::string* exact = nullptr;
  const std::string* lowered = nullptr;
  const std::string* other = nullptr;
  for (const std::string& entry : entries) {
    if (entry == component)
      exact = &entry;
    else if (entry == lower)
      lowered = &entry;
    else if (sameIgnoringCase(entry, component) && (other == nullptr || entry < *other))
      other = &entry;
  }
  for (const std::string* pick : {exact, lowered, other})
    if (pick != nullptr) return *pick;
  return std::nullopt;
}

std::string newEntryName(std::string_view component) {
  std::string name(component);
  std::transform(name.begin(), name.end(), name.begin(), lowerAscii);
  return name;
}

}  // namespace graf::host
