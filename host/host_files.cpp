/*
 * Maps resolved full names to names on the host and back. hostComponents cuts a full name into
 * components; for one component, preferredEntryNames lists the spellings worth trying and
 * matchEntry picks from a directory's entries, falling back to a comparison that ignores ASCII
 * case. newEntryName spells a file yet to be created. These functions keep no state and open no
 * files.
 */
#include "host/host_files.h"

#include <algorithm>

#include "host/text/cp437_unicode.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {

namespace {

// Leaves bytes outside A..Z alone, so UTF-8 sequences and code page bytes above 127 come through
// unchanged, and an accented capital does not match its small letter.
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

std::string hostSpelling(std::string_view component) {
  std::string name;
  name.reserve(component.size());
  for (const char c : component) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80)
      name += c;
    else
      appendUtf8(name, cp437ToUnicode(code));
  }
  return name;
}

std::optional<std::string> cp437Reading(std::string_view host_name) {
  // Characters without a code, controls and malformed bytes are dropped by the reading,
  // so only a name made of the code page's characters spells back to itself.
  std::string codes = utf8ToCp437(host_name);
  if (hostSpelling(codes) != host_name) return std::nullopt;
  return codes;
}

std::vector<std::string> preferredEntryNames(std::string_view component) {
  std::vector<std::string> names;
  // For an ASCII name the four forms shrink to at most two, such as NOTE.TXT and note.txt, since a
  // repeat is left out and keeps its earlier place.
  for (std::string name : {hostSpelling(component), newEntryName(component), std::string(component),
                           lowerCaseAscii(component)}) {
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::string> matchEntry(std::string_view component,
                                      const std::vector<std::string>& entries) {
  for (const std::string& preferred : preferredEntryNames(component)) {
    if (std::find(entries.begin(), entries.end(), preferred) != entries.end()) return preferred;
  }
  const std::string* other = nullptr;
  for (const std::string& entry : entries) {
    const std::optional<std::string> reading = cp437Reading(entry);
    const bool same =
        sameIgnoringCase(entry, component) || (reading && sameIgnoringCase(*reading, component));
    // Entries may come in any order, so the smallest match is kept: of Note.txt and nOTE.txt,
    // Note.txt wins, as N is 78 and n is 110.
    if (same && (other == nullptr || entry < *other)) other = &entry;
  }
  if (other != nullptr) return *other;
  return std::nullopt;
}

std::string newEntryName(std::string_view component) {
  return hostSpelling(lowerCaseAscii(component));
}

std::string lowerCaseAscii(std::string_view host_name) {
  std::string name(host_name);
  std::transform(name.begin(), name.end(), name.begin(), lowerAscii);
  return name;
}

}  // namespace graf::host
