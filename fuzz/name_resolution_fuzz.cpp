// Arbitrary names resolved and mapped onto the host: every name is either refused with
// a name error or becomes a full name that stays inside the start directory. The name is
// then opened for writing, appending and reading in a real start directory full of
// symbolic links, many of them leading outside; nothing outside is ever created, written
// or emptied.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "console/errors/errors.h"
#include "console/files/name_resolution.h"
#include "host/host_files.h"
#include "host/system/files.h"

namespace {

namespace fs = std::filesystem;

// Entries by name with their contents (a directory's as "<dir>"), to see any change.
std::map<std::string, std::string> snapshotOf(const fs::path& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::directory_iterator(directory)) {
    if (e.is_symlink()) {
      entries[e.path().filename()] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      entries[e.path().filename()] = "<dir>";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      entries[e.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
    }
  }
  return entries;
}

// parent/outside holds the files that must never change; parent/start is drive C:.
struct Fixture {
  fs::path parent, start, outside;
  std::map<std::string, std::string> parent_before, outside_before;
  std::unique_ptr<graf::host::SystemFiles> files;

  Fixture() {
    // libFuzzer ends the process without destroying statics or running exit handlers, so
    // the fixture has a fixed place, cleared by the next run: one leftover at most.
    parent = fs::temp_directory_path() / "graf-name-resolution-fuzz";
    fs::remove_all(parent);
    fs::create_directory(parent);
    start = parent / "start";
    outside = parent / "outside";
    fs::create_directories(start / "data");
    fs::create_directories(outside / "deep");
    std::ofstream(outside / "victim.grf") << "victim";
    std::ofstream(outside / "deep" / "x.grf") << "deep";
    std::ofstream(start / "real.grf") << " 1 \r\na\r\n 2 \r\n";
    const auto link = [this](const fs::path& target, const char* name) {
      fs::create_symlink(target, start / name);
    };
    link("real.grf", "in.grf");
    link("data", "sub");
    link(fs::absolute(start / "data"), "absin");
    link("../outside", "out");
    link(outside, "abs");
    link("../outside/victim.grf", "s.grf");
    link(outside / "victim.grf", "v.grf");
    link("sub/../../outside/deep", "up");
    link("../outside/new.grf", "dout.grf");
    link("data/../..", "top");
    link("/dev/zero", "zero.grf");
    link("loop.grf", "loop.grf");
    link("new.grf", "dangling.grf");
    fs::create_symlink("../../outside", start / "data" / "back");
    parent_before = snapshotOf(parent);
    outside_before = snapshotOf(outside);
    start_before = snapshotOf(start);
    data_before = snapshotOf(start / "data");
    files = std::make_unique<graf::host::SystemFiles>(start.string());
  }

  // Files the run created inside go again, so that the directory stays small.
  void tidy() {
    for (const auto& [directory, before] :
         {std::pair{start, &start_before}, std::pair{start / "data", &data_before}}) {
      for (const auto& e : fs::directory_iterator(directory))
        if (!before->contains(e.path().filename())) fs::remove(e.path());
    }
    std::ofstream(start / "real.grf") << " 1 \r\na\r\n 2 \r\n";
  }

  std::map<std::string, std::string> start_before, data_before;
};

void tryEveryMode(graf::host::HostFiles& files, const std::string& full) {
  using graf::host::OpenMode;
  for (const OpenMode mode : {OpenMode::kWrite, OpenMode::kAppend, OpenMode::kRead}) {
    const auto opened = files.open(full, mode);
    if (opened.error != 0) continue;
    std::uint8_t byte = 'w';
    if (mode == OpenMode::kRead) {
      files.read(opened.handle, {&byte, 1});
    } else {
      files.truncate(opened.handle);
      files.write(opened.handle, {&byte, 1});
    }
    files.close(opened.handle);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace graf;
  static Fixture fixture;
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

  tryEveryMode(*fixture.files, full);
  if (snapshotOf(fixture.outside) != fixture.outside_before) std::abort();
  if (snapshotOf(fixture.parent) != fixture.parent_before) std::abort();
  fixture.tidy();
  return 0;
}
