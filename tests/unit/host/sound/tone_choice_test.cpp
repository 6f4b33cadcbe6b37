/*
 * Checks which sound output is chosen and what reason is given when it is not the device. Stub
 * openers stand for a device that opens, one that fails with or without a reason, and no opener at
 * all; the dynamic type of the result tells which output was taken.
 */
#include "host/sound/tone_choice.h"

#include <gtest/gtest.h>

#include "host/sound/tick_thread.h"

namespace graf::host {
namespace {

// Does nothing when called; it exists as a type that dynamic_cast can tell from TickThread.
class SilentDevice final : public ToneOutput {
 public:
  void start(TickSink&) override {}
  void holdTick() override {}
  void releaseTick() override {}
  void waitTick() override {}
  void stop() override {}
};

TEST(ToneChoice, TheDeviceWhenOneOpensElseTheTickThreadAndWhyNot) {
  const auto opens = [](WavWriter*, std::string&) -> std::unique_ptr<ToneOutput> {
    return std::make_unique<SilentDevice>();
  };
  const auto fails = [](WavWriter*, std::string& why_not) -> std::unique_ptr<ToneOutput> {
    why_not = "ALSA: Couldn't open audio device";
    return nullptr;
  };
  const auto fails_quietly = [](WavWriter*, std::string&) -> std::unique_ptr<ToneOutput> {
    return nullptr;
  };
  const struct {
    SoundDeviceOpener opener;
    bool device;
    std::string no_device;
  } cases[] = {
      {opens, true, ""},
      {fails, false, "ALSA: Couldn't open audio device"},
      {fails_quietly, false, "no sound device"},
      {nullptr, false, "the window module is not loaded"},
  };
  for (const auto& c : cases) {
    // The last argument is passed in each case but must show up just for the null opener. An
    // opener that fails without a reason gets "no sound device" instead.
    const ToneChoice choice =
        chooseToneOutput(c.opener, nullptr, nullptr, "the window module is not loaded");
    ASSERT_NE(choice.tone, nullptr);
    EXPECT_EQ(dynamic_cast<SilentDevice*>(choice.tone.get()) != nullptr, c.device);
    EXPECT_EQ(dynamic_cast<TickThread*>(choice.tone.get()) != nullptr, !c.device);
    EXPECT_EQ(choice.no_device, c.no_device);
  }
}

}  // namespace
}  // namespace graf::host
