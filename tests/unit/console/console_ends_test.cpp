#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "console/console.h"
#include "console/errors/errors.h"
#include "host/system/files.h"
#include "support/headless.h"
#include "support/temp_folder.h"

// The signal's number where the C library has no name for it (Windows).
#ifndef SIGHUP
#define SIGHUP 1
#endif

namespace graf::console {
namespace {

const std::string kOldGraph = " 1 \r\nold\r\n 5 \r\n";

// Each way to the end, taken while file 1 is open for output over an old graph: the ends
// the program chooses write the file back, the ones that cut the run short abandon it.
TEST(ConsoleEnds, OnlyARunCutShortAbandonsAnOpenSave) {
  using Reach = std::function<int(testing::HeadlessConsole&)>;
  const auto cutShort = [](std::function<void(host::ScriptedKeys&)> press) -> Reach {
    return [press](testing::HeadlessConsole& h) {
      press(h.keys);
      EXPECT_THROW(h.console->WriteItem(1, "more"), ProgramEnd);
      return h.console->endProgram();
    };
  };
  const struct {
    std::string_view end;
    Reach reach;
    int status;
    bool written_back;
    std::optional<std::string> redirected_input = std::nullopt;
  } cases[] = {
      {"the program's end", [](auto& h) { return h.console->endProgram(); }, 0, true},
      {"the end of redirected input",
       [](auto& h) {
         EXPECT_THROW(h.console->PollKey(), ProgramEnd);
         return h.console->endProgram();
       },
       0, true, ""},
      {"an untrapped error",
       [](auto& h) { return h.console->endAfterUntrappedError(kDeviceIoError); }, 1, true},
      {"Ctrl+Break", [](auto& h) { return h.console->endAfterBreak(); }, 0, false},
      {"the window closed", cutShort([](auto& k) { k.closeWindow(); }), 0, false},
      {"SIGTERM", cutShort([](auto& k) { k.deliverEndSignal(SIGTERM); }), 143, false},
      {"SIGHUP not yet looked at",
       [](auto& h) {
         h.keys.deliverEndSignal(SIGHUP);
         return h.console->endProgram();
       },
       129, false},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    folder.write("demo.grf", kOldGraph);
    {
      host::SystemFiles disk(folder.path());
      testing::HeadlessConsole h(c.redirected_input, &disk);
      h.console->OpenFile("demo.grf", 1, FileMode::kOutput);
      h.console->WriteItem(1, "new");
      EXPECT_EQ(c.reach(h), c.status) << c.end;
      EXPECT_FALSE(h.console->files().isOpen(1)) << c.end;
    }
    EXPECT_EQ(folder.read("demo.grf"), c.written_back ? "new\r\n" : kOldGraph) << c.end;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"demo.grf"}) << c.end;
  }
}

}  // namespace
}  // namespace graf::console
