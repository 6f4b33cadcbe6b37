/*
 * Recognises device names and turns every other name into a full upper-case path that the file
 * table can open and compare. resolveFileName puts the drive's current directory before a relative
 * name, splits the path at either kind of slash, folds the "." and ".." steps, and shapes each
 * remaining component. Failures come back as a number in the result; nothing is raised here. With
 * C: in \DIR, "..\b.text" becomes C:\B.TEX.
 */
#include "console/files/name_resolution.h"

#include <array>
#include <vector>

#include "console/errors/errors.h"

namespace graf::console {

namespace {

constexpr std::size_t kMaxFullNameLength = 129;
constexpr std::size_t kMaxExtensionLength = 3;

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

bool forbiddenInName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32) return true;
  constexpr std::string_view kForbidden = "\"+,:;<=>[]|";
  return kForbidden.find(c) != std::string_view::npos;
}

// Checks one component (already in upper case) and cuts its extension; 0 or error 64.
int shapeComponent(std::string& component, bool last) {
  for (char c : component) {
    if (forbiddenInName(c)) return kBadFileName;
    if ((c == '*' || c == '?') && last) return kBadFileName;  // a pattern names no one file
  }
  // The component must not be empty, which resolveFileName checks before calling. The steps "."
  // and ".." are also handled there, as this test would refuse them.
  if (component.front() == '.') return kBadFileName;
  const std::size_t point = component.find('.');
  if (point == std::string::npos) return 0;
  if (component.find('.', point + 1) != std::string::npos) return kBadFileName;
  const std::size_t extension = component.size() - point - 1;
  // A bare point is dropped and a long extension is cut, not refused: "NAME." becomes "NAME" and
  // "A.TEXT" becomes "A.TEX".
  if (extension == 0)
    component.resize(point);
  else if (extension > kMaxExtensionLength)
    component.resize(point + 1 + kMaxExtensionLength);
  return 0;
}

ResolvedName refused(int error) {
  return {.full_name = {}, .error = error};
}

}  // namespace

std::optional<DeviceKind> deviceNamed(std::string_view name) {
  // The colon must be the fifth character, so "lpt1:" and "LPT1:X" both match, while a plain
  // "LPT1" is left to be resolved as a file.
  if (name.size() < 5 || name[4] != ':') return std::nullopt;
  std::string head;
  for (char c : name.substr(0, 4)) head += upperAscii(c);
  static constexpr std::array<std::pair<std::string_view, DeviceKind>, 9> kDevices{{
      {"KYBD", DeviceKind::kKeyboard},
      {"SCRN", DeviceKind::kScreen},
      {"CONS", DeviceKind::kConsole},
      {"COM1", DeviceKind::kCom1},
      {"COM2", DeviceKind::kCom2},
      {"LPT1", DeviceKind::kLpt1},
      {"LPT2", DeviceKind::kLpt2},
      {"LPT3", DeviceKind::kLpt3},
      {"PIPE", DeviceKind::kPipe},
  }};
  for (const auto& [device_name, kind] : kDevices)
    if (head == device_name) return kind;
  return std::nullopt;
}

std::string printerFileName(DeviceKind printer, char drive) {
  // Relies on kLpt1, kLpt2 and kLpt3 standing next to each other in DeviceKind: kLpt2 gives unit
  // 2, and on drive C the name C:\LPT2.PRN.
  const int unit = 1 + static_cast<int>(printer) - static_cast<int>(DeviceKind::kLpt1);
  return std::string{drive} + ":\\LPT" + static_cast<char>('0' + unit) + ".PRN";
}

ResolvedName resolveFileName(std::string_view name, char current_drive,
                             const DirectoryOf& directory_of) {
  if (name.empty()) return refused(kBadFileNameOrNumber);
  char drive = current_drive;
  if (name.size() >= 2 && name[1] == ':') {
    drive = upperAscii(name[0]);
    name.remove_prefix(2);
  }
  std::string path(name);
  // A name of only a drive, such as "B:", leaves an empty path and so means that drive's current
  // directory.
  if (path.empty() || !isSeparator(path.front())) {
    const std::optional<std::string> directory = directory_of(drive);
    if (!directory) return refused(kDeviceUnavailable);
    std::string prefix = *directory;
    // The prefix is given a separator at both ends, so "\DIR" and "NAME" join as "\DIR\NAME". The
    // first insertion also makes the later back() valid for an empty directory.
    if (prefix.empty() || !isSeparator(prefix.front())) prefix.insert(prefix.begin(), '\\');
    if (!isSeparator(prefix.back())) prefix += '\\';
    path = prefix + path;
  }

  // Split after the leading separator of the root. A separator at the very end names
  // the directory before it.
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (isSeparator(path[i])) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += upperAscii(path[i]);
    }
  }
  // "\A\" yields only A, because the empty rest is not added. A lone "\" yields one empty piece,
  // which the next line removes; an empty piece between others stays and is refused below.
  if (!piece.empty() || pieces.empty()) pieces.push_back(piece);
  if (pieces.size() == 1 && pieces.front().empty()) pieces.clear();  // the root itself

  std::vector<std::string> components;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string& component = pieces[i];
    if (component == ".") continue;
    if (component == "..") {
      // Climbing above the root is an error, not a stay at the root.
      if (components.empty()) return refused(kBadFileName);
      components.pop_back();
      continue;
    }
    if (component.empty()) return refused(kBadFileName);
    if (const int error = shapeComponent(component, i + 1 == pieces.size())) return refused(error);
    components.push_back(component);
  }

  std::string full_name{drive, ':', '\\'};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) full_name += '\\';
    full_name += components[i];
  }
  // The length is measured on the finished name, after steps are folded and extensions cut, so a
  // longer typed path can still pass.
  if (full_name.size() > kMaxFullNameLength) return refused(kBadFileName);
  return {.full_name = full_name, .error = 0};
}

}  // namespace graf::console
