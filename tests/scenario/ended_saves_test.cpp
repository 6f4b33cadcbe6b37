#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "host/system/files.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

// The signal's number where the C library has no name for it (Windows).
#ifndef SIGHUP
#define SIGHUP 1
#endif

namespace graf {
namespace {

// The program's disk, which calls `on_save` the moment a file has been opened for
// writing (the save's new file exists and nothing is in it yet), or, with `last_bytes`,
// once a write has ended in them (the save's last item is written).
class SaveWatch final : public host::HostFiles {
 public:
  SaveWatch(host::HostFiles& disk, std::function<void()> on_save, std::string last_bytes = {})
      : disk_(disk), on_save_(std::move(on_save)), last_bytes_(std::move(last_bytes)) {}
  char currentDrive() override { return disk_.currentDrive(); }
  std::optional<std::string> currentDirectory(char drive) override {
    return disk_.currentDirectory(drive);
  }
  host::OpenResult open(std::string_view full_name, host::OpenMode mode) override {
    const host::OpenResult opened = disk_.open(full_name, mode);
    if (opened.error == 0 && mode == host::OpenMode::kWrite && last_bytes_.empty()) on_save_();
    return opened;
  }
  bool isDevice(host::FileHandle handle) override { return disk_.isDevice(handle); }
  int close(host::FileHandle handle) override { return disk_.close(handle); }
  int discard(host::FileHandle handle) override { return disk_.discard(handle); }
  host::TransferResult read(host::FileHandle handle, std::span<std::uint8_t> into) override {
    return disk_.read(handle, into);
  }
  host::TransferResult write(host::FileHandle handle,
                             std::span<const std::uint8_t> bytes) override {
    const host::TransferResult written = disk_.write(handle, bytes);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!last_bytes_.empty() && text.ends_with(last_bytes_)) on_save_();
    return written;
  }
  int truncate(host::FileHandle handle) override { return disk_.truncate(handle); }

 private:
  host::HostFiles& disk_;
  std::function<void()> on_save_;
  std::string last_bytes_;
};

// A new graph of one column, saved over demo.grf.
const std::string kNewGraphKeys = "x1\r1\rdva\r20\r";

TEST(EndedSaves, AnEndThatCutsTheSaveShortKeepsTheOldGraphWhole) {
  const struct {
    std::string_view end;
    std::function<void(host::ScriptedKeys&)> press;
    int status;
  } cases[] = {
      {"Ctrl+Break", [](auto& k) { k.pressBreak(); }, 0},
      {"the window closed", [](auto& k) { k.closeWindow(); }, 0},
      {"SIGINT", [](auto& k) { k.deliverEndSignal(SIGINT); }, 130},
      {"SIGTERM", [](auto& k) { k.deliverEndSignal(SIGTERM); }, 143},
      {"SIGHUP", [](auto& k) { k.deliverEndSignal(SIGHUP); }, 129},
  };
  const std::string old = " 1 \r\njedna\r\n 10 \r\n";
  // At the new file's open, and after its last item: then no statement of the program
  // comes before the reset at the menu top, which must not write the save back.
  for (const std::string last_bytes : {"", " 20 \r\n"})
    for (const auto& c : cases) {
      testing::TempFolder folder;
      folder.write("demo.grf", old);
      int status = -1;
      bool saving = false;
      {
        host::SystemFiles disk(folder.path());
        testing::ProgramRun* run = nullptr;
        SaveWatch watch(
            disk,
            [&] {
              saving = true;
              c.press(run->h.keys);
            },
            last_bytes);
        testing::ProgramRun r(std::nullopt, &watch);
        run = &r;
        r.thenType(kNewGraphKeys).thenType("k").thenType("ano\r").thenType("demo\r");
        status = r.run();
      }
      const std::string when = last_bytes.empty() ? " at the open" : " after the last item";
      EXPECT_TRUE(saving) << c.end << when;
      EXPECT_EQ(status, c.status) << c.end << when;
      EXPECT_EQ(folder.read("demo.grf"), old) << c.end << when;
      EXPECT_EQ(folder.names(), std::vector<std::string>{"demo.grf"}) << c.end << when;
    }
}

}  // namespace
}  // namespace graf
