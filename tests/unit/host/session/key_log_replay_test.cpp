#include "host/session/key_log_replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "console/console.h"
#include "host/headless/headless_host.h"
#include "host/session/key_log_reader.h"
#include "host/session/session_host.h"
#include "support/fault_files.h"
#include "support/temp_folder.h"

namespace graf::host {
namespace {

// What a run left: its last screen, every tone it played and the graphs it saved.
struct Outcome {
  Frame frame{};
  std::vector<VirtualTone::Segment> tones;
  std::map<std::string, std::string> files;
  int status = 0;
  bool whole = false;
};

// Runs the program headless on `script` (the keys typed each time it waits), or on the
// key log `replay`, writing the log of the run to `record`.
Outcome runOnce(const std::vector<ScriptedKeys::Step>& script, std::optional<KeyLog> replay,
                const std::string& record) {
  testing::FaultFiles disk;
  HeadlessHost headless({.files = &disk, .capture_streams = true, .keep_tone_history = true});
  for (const auto& step : script) headless.keys().onIdle(step);
  SessionHost session(headless.host(), {.record = record,
                                        .graf_version = "test",
                                        .replay = std::move(replay),
                                        .replay_name = "test.keys",
                                        .virtual_clock = &headless.clock()});
  Outcome outcome;
  {
    console::Console console(session.host());
    app::Program program(console, "");
    outcome.status = program.run();
    outcome.frame = *headless.display().frame();
  }
  outcome.whole = session.finish();
  outcome.tones = headless.tone().tones();
  outcome.files = disk.files;
  return outcome;
}

TEST(KeyLogReplay, ARecordedRunReplaysToTheSameScreenSoundAndFiles) {
  // A graph entered and saved, with a typing error refused ("Redo from start" and its
  // bell), the printer echo switched on and off, and a break at the end.
  const auto type = [](std::string keys) { return [keys](ScriptedKeys& k) { k.type(keys); }; };
  const std::vector<ScriptedKeys::Step> script = {
      type(std::string(31, ' ') + "1\r"),
      type("x\r"),
      type("2\r"),
      [](ScriptedKeys& k) {
        k.pressPrinterEcho();
        k.type("jedna\r");
      },
      [](ScriptedKeys& k) {
        k.pressPrinterEcho();
        k.type("dva\r7\r");
      },
      type("9\r"),
      type("x"),
      type("a\rdemo\r"),
      type(std::string(31, ' ') + "1\r"),
      [](ScriptedKeys& k) { k.pressBreak(); },
      type("y"),
  };
  testing::TempFolder folder;

  const std::string log_path = (folder.path() / "run.keys").string();
  const Outcome original = runOnce(script, std::nullopt, log_path);
  ASSERT_TRUE(original.whole);
  ASSERT_EQ(original.files.size(), 2u) << ::testing::PrintToString(original.files);

  std::string why;
  std::optional<KeyLog> log = readKeyLog(log_path, why);
  ASSERT_TRUE(log) << why;
  EXPECT_TRUE(log->header.virtual_clock);
  EXPECT_EQ(log->bad_line, 0);
  const Outcome replayed = runOnce({}, std::move(log), (folder.path() / "again.keys").string());
  EXPECT_TRUE(replayed.whole);
  EXPECT_EQ(replayed.status, original.status);
  EXPECT_EQ(replayed.frame, original.frame);
  EXPECT_EQ(replayed.tones, original.tones);
  EXPECT_EQ(replayed.files, original.files);

  // On the same virtual clock, the replay's own log is the original's to the tick; only
  // the real time (the fourth number) may differ.
  const auto eventsOf = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line, events;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] < '0' || line[0] > '9') continue;
      std::istringstream words(line);
      std::string word;
      for (int i = 0; words >> word; ++i) {
        if (i != 3) events += word + " ";
      }
      events += "\n";
    }
    return events;
  };
  EXPECT_EQ(eventsOf(folder.path() / "again.keys"), eventsOf(log_path));
}

}  // namespace
}  // namespace graf::host
