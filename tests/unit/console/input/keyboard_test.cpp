/*
 * Checks PollKey, which returns a waiting key as text, or an empty string when the keyboard has
 * none. The tests feed it from a scripted keyboard, from redirected bytes, and from a redirected
 * input that stays silent for a while. With redirected input it waits for a byte instead of
 * returning empty, and the end of the input, a break or a closed window leaves it as an exception.
 */
#include <gtest/gtest.h>

#include "console/errors/errors.h"
#include "support/headless.h"

namespace graf::testing {
namespace {

TEST(PollKey, GivesOneOrTwoCharactersPerKeystrokeAndDrawsNothing) {
  const struct {
    // A keystroke is a character code and a scan code. With code 0 the result is a zero byte
    // followed by the scan code, so Up (72) gives 0 and 0x48. The strings need an explicit length
    // of 2, since the leading zero byte would otherwise end them at once.
    host::Keystroke key;
    std::string text;
  } cases[] = {
      {{'A', 0}, "A"},
      {{13, 0}, "\r"},
      {{3, 0}, "\x03"},
      {{0, 72}, std::string("\0\x48", 2)},   // Up
      {{0, 134}, std::string("\0\x86", 2)},  // F12
      {{0, 30}, std::string("\0\x1e", 2)},   // Alt+A
      {{253, 0}, ""},                        // dropped
      {{0, 1}, ""},                          // an extended key outside the list
  };
  HeadlessConsole hc;
  hc.console->SetGraphicsMode(12);
  hc.console->PrintText("x", false);
  const host::Frame before = hc.screen().frame();
  EXPECT_EQ(hc.console->PollKey(), "");  // nothing waiting: at once
  for (const auto& c : cases) {
    hc.keys.press(c.key);
    EXPECT_EQ(hc.console->PollKey(), c.text) << int(c.key.code) << ' ' << int(c.key.scan);
  }
  // An interactive poll must not wait, not even for a dropped key.
  EXPECT_EQ(hc.keys.waits(), 0);
  EXPECT_TRUE(hc.screen().frame() == before);
  EXPECT_EQ(hc.screen().cursorColumn(), 2);
}

TEST(PollKey, RedirectedInputGivesItsBytesAndEndsTheProgramAtItsEnd) {
  HeadlessConsole hc(std::string("a\r"));
  EXPECT_EQ(hc.console->PollKey(), "a");
  EXPECT_EQ(hc.console->PollKey(), "\r");
  EXPECT_THROW(hc.console->PollKey(), console::ProgramEnd);
}

// A redirected standard input read in the background: nothing has arrived yet.
class SilentPipe final : public host::Streams {
 public:
  bool inputIsConsole() override { return false; }
  bool outputIsConsole() override { return false; }
  // Reports "nothing yet", which PollKey must keep apart from the end of the input.
  int readInputByte() override { return next_.empty() ? host::kInputNotYet : take(); }
  void writeOutput(std::string_view) override {}
  void writeError(std::string_view) override {}
  void arrive(std::string bytes) { next_ += bytes; }

 private:
  int take() {
    // Without the cast a byte such as 0xE9 would come out as -23 where char is signed, and could
    // be taken for a special result.
    const int byte = static_cast<unsigned char>(next_.front());
    next_.erase(0, 1);
    return byte;
  }
  std::string next_;
};

TEST(PollKey, ASilentRedirectedInputStillLetsTheBreakKeyThrough) {
  SilentPipe pipe;
  HeadlessConsole hc;
  // Borrows the devices of hc but puts the silent pipe in place of its streams, so keyboard events
  // and input bytes can be scripted separately.
  host::Host host{hc.display, hc.keys, hc.tone, hc.files, pipe, hc.clock};
  console::Console console(host);
  // The step runs once PollKey is waiting, so the byte arrives in the middle of the call.
  hc.keys.onIdle([&](auto&) { pipe.arrive("q"); });
  EXPECT_EQ(console.PollKey(), "q") << "the wait ends when the byte arrives";
  hc.keys.onIdle([](auto& k) { k.pressBreak(); });
  EXPECT_THROW(console.PollKey(), console::BreakRequest);
  hc.keys.onIdle([](auto& k) { k.closeWindow(); });
  EXPECT_THROW(console.PollKey(), console::ProgramEnd);
}

}  // namespace
}  // namespace graf::testing
