#include "host/system/posix/beneath_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>

#include "host/host_files.h"

namespace graf::host {

namespace {

using namespace error_number;

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// The names in the directory `dir_fd`, or nothing when it cannot be listed.
std::optional<std::vector<std::string>> listDirectory(int dir_fd) {
  const int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

// The first of the names that matchEntry prefers that an entry has, found without
// listing a directory that may hold thousands of graphs.
std::optional<std::string> presentByName(int dir_fd, const std::string& typed) {
  for (std::string& name : preferredEntryNames(typed)) {
    struct stat st {};
    if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return std::move(name);
  }
  return std::nullopt;
}

struct Part {
  std::string name;
  bool typed;  // from the resolved name, so found without regard to case
};

// A link's target as parts, or nothing when it leads outside the root by an absolute path.
std::optional<std::vector<Part>> linkParts(const std::string& target, const std::string& root,
                                           bool& from_root) {
  std::string_view rest = target;
  from_root = !target.empty() && target.front() == '/';
  if (from_root) {
    const std::string_view r = root;
    if (r.empty() || rest.substr(0, r.size()) != r ||
        (rest.size() > r.size() && rest[r.size()] != '/' && r != "/"))
      return std::nullopt;
    rest.remove_prefix(r.size());
  }
  std::vector<Part> parts;
  while (!rest.empty()) {
    const std::size_t cut = rest.find('/');
    const std::string_view part = rest.substr(0, cut);
    if (!part.empty()) parts.push_back({std::string(part), false});
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  return parts;
}

std::optional<std::string> readLink(int dir_fd, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = readlinkat(dir_fd, name.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

BeneathEntry failed(int error) {
  BeneathEntry entry;
  entry.error = error;
  return entry;
}

}  // namespace

void DirFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

BeneathEntry findBeneath(int root_fd, const std::string& root_path,
                         const std::vector<std::string>& components, FileStep step) {
  std::vector<DirFd> stack;  // the directories from the root down to where the walk is
  stack.emplace_back(dup(root_fd));
  if (stack.back().get() < 0) return failed(errorNumberFor(errno, step));
  std::deque<Part> todo;
  for (const std::string& c : components) todo.push_back({c, true});
  int links = 0;

  while (!todo.empty()) {
    const Part part = std::move(todo.front());
    todo.pop_front();
    const bool last = todo.empty();
    if (!part.typed && part.name == ".") continue;
    if (!part.typed && part.name == "..") {
      if (stack.size() == 1) return failed(kPermissionDenied);  // a link out of the root
      stack.pop_back();
      continue;
    }
    const int dir = stack.back().get();
    std::optional<std::string> name;
    if (part.typed) {
      name = presentByName(dir, part.name);
      if (!name) {
        const auto names = listDirectory(dir);
        if (!names) return failed(errorNumberFor(errno, step));
        name = matchEntry(part.name, *names);
      }
    } else {
      name = part.name;
    }
    bool exists = false;
    struct stat st {};
    if (name) {
      if (fstatat(dir, name->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        exists = true;
      else if (errno != ENOENT)
        return failed(errorNumberFor(errno, step));
    }
    if (!exists) {
      if (!last) return failed(kPathNotFound);
      BeneathEntry entry;
      entry.directory = std::move(stack.back());
      entry.name = part.typed ? newEntryName(part.name) : part.name;
      return entry;
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return failed(errorNumberFor(ELOOP, step));
      const auto target = readLink(dir, *name);
      if (!target) return failed(errorNumberFor(errno, step));
      bool from_root = false;
      const auto parts = linkParts(*target, root_path, from_root);
      if (!parts) return failed(kPermissionDenied);
      if (from_root) stack.resize(1);
      todo.insert(todo.begin(), parts->begin(), parts->end());
      continue;
    }
    if (!last) {
      if (!S_ISDIR(st.st_mode)) return failed(kPathNotFound);
      const int next = openat(dir, name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (next < 0) return failed(errorNumberFor(errno, step));
      stack.emplace_back(next);
      continue;
    }
    BeneathEntry entry;
    entry.directory = std::move(stack.back());
    entry.name = std::move(*name);
    entry.exists = true;
    entry.status = st;
    return entry;
  }
  // The walk ended on a directory (a link to "." or ".."): not a file.
  return failed(kPathFileAccessError);
}

}  // namespace graf::host
