#include "host/system/file_replacement.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <system_error>
#include <thread>

#include "host/system/temporary_name.h"

namespace graf::host {

std::string newTemporaryName(std::string_view extension) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Seeded once per thread, not once per name (a run writing thousands of pictures would
  // pay for the system's randomness thousands of times), and without opening anything, so
  // that a process short of descriptors can still name a file: the time, the thread, and
  // where the process was loaded keep processes and threads apart. A name taken is tried
  // again anyway.
  const auto place = reinterpret_cast<std::uintptr_t>(&kLetters);
  thread_local std::minstd_rand random(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            std::hash<std::thread::id>{}(std::this_thread::get_id()) ^ place));
  std::string name = ".graf-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % 36];
  name += extension;
  return name;
}

std::filesystem::path throughLinks(const std::filesystem::path& path) {
  // As many links as the system itself follows; a link that leads nowhere yet still
  // names where the file will be.
  constexpr int kMostLinks = 40;
  std::filesystem::path target = path;
  std::error_code ec;
  for (int hops = 0; hops < kMostLinks && std::filesystem::is_symlink(target, ec); ++hops) {
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

}  // namespace graf::host
