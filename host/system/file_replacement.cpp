#include "host/system/file_replacement.h"

#include <cstdint>
#include <random>
#include <system_error>

#include "host/system/temporary_name.h"

namespace graf::host {

std::string newTemporaryName(std::string_view extension) {
  std::random_device random;
  std::uint64_t x = (std::uint64_t{random()} << 32) ^ random();
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".graf-";
  for (int i = 0; i < 8; ++i, x /= 36) name += kLetters[x % 36];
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
