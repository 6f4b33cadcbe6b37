#include "app/launch/window_module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/text/printable_text.h"

namespace graf::app {
namespace {

constexpr char kModuleFile[] = "graf-window.so";

// Where the module may be, in order: beside the program, then the installed place. Both
// are found from the program's own file, never from the environment or the current
// directory, so that nothing but the installation decides what is loaded.
std::vector<std::filesystem::path> candidates() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = program.parent_path();
  std::vector<std::filesystem::path> paths{dir / kModuleFile};
  paths.push_back((dir / GRAF_MODULE_DIR_FROM_BIN / kModuleFile).lexically_normal());
  return paths;
}

std::string couldNotLoad(const std::filesystem::path& path, const std::string& reason) {
  return "the window module " + host::printableText(path.string()) +
         " could not be loaded: " + host::printableText(reason);
}

}  // namespace

LoadedWindowModule loadWindowModule() {
  const std::vector<std::filesystem::path> paths = candidates();
  if (paths.empty()) return {nullptr, couldNotLoad(kModuleFile, "the program's folder is unknown")};
  std::error_code ec;
  const std::filesystem::path* found = nullptr;
  for (const auto& path : paths) {
    if (std::filesystem::exists(path, ec)) {
      found = &path;
      break;
    }
  }
  if (found == nullptr) return {nullptr, couldNotLoad(paths.back(), "no such file")};
  // Bound now, so that a module from another build fails here with the symbol it lacks
  // rather than later in the run. Never closed: see the header.
  void* handle = ::dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = ::dlerror();
    return {nullptr, couldNotLoad(*found, error != nullptr ? error : "unknown error")};
  }
  const auto* version = static_cast<const char*>(::dlsym(handle, "graf_window_module_version"));
  using Entry = host::WindowModule* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "graf_window_module"));
  if (version == nullptr || entry == nullptr) {
    ::dlclose(handle);
    return {nullptr, couldNotLoad(*found, "it is not a graf window module")};
  }
  if (std::strcmp(version, GRAF_VERSION) != 0) {
    const std::string reason =
        std::string("it belongs to graf ") + version + ", not " + GRAF_VERSION;
    ::dlclose(handle);
    return {nullptr, couldNotLoad(*found, reason)};
  }
  return {entry(), {}};
}

}  // namespace graf::app
