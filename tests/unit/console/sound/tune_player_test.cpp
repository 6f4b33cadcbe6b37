#include "console/sound/tune_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/errors/errors.h"
#include "host/headless/headless_host.h"

namespace graf::console {
namespace {

using host::VirtualTone;
using Segment = VirtualTone::Segment;

constexpr std::uint32_t kC = 1139;  // divisor of the c of octave 4
constexpr std::uint32_t kG = 760;
constexpr std::uint32_t kBell = 1193180 / TunePlayer::kBellHz;

struct Rig {
  host::HeadlessHost headless{{.capture_streams = true, .keep_tone_history = true}};
  host::VirtualClock& clock = headless.clock();
  VirtualTone& tone = headless.tone();
  int checks = 0;
  std::function<void()> on_check;
  TunePlayer player{tone, [this] {
                      ++checks;
                      if (on_check) on_check();
                    }};

  void runUntilSilent(std::uint64_t limit_ticks = 1'000'000) {
    for (std::uint64_t i = 0; i < limit_ticks && player.sounding(); ++i) clock.advanceOneTick();
  }
  // Segments from the first sounding one on, start ticks counted from its start.
  std::vector<Segment> fromFirstTone() const {
    std::vector<Segment> out;
    for (const Segment& s : tone.segments()) {
      if (out.empty() && s.divisor == 0) continue;
      out.push_back(s);
    }
    for (Segment& s : out) s.start_tick -= tone.tones().front().start_tick;
    return out;
  }
};

TEST(TunePlayer, WelcomeTuneReturnsAtTick427AndPlaysOnAfterwards) {
  Rig rig;
  const std::uint64_t before = rig.clock.ticks();
  rig.player.PlayTune("l4c8p8c8l2g2");
  const std::uint64_t first_tone = rig.tone.tones().front().start_tick;
  EXPECT_EQ(first_tone, before + 1);  // the first tick after PlayTune starts the tune
  EXPECT_EQ(rig.clock.ticks() - first_tone, 427u);
  // Entry 4 has its last tick to go; only the g is a note still waiting.
  EXPECT_EQ(rig.player.notesWaiting(), 1u);
  EXPECT_EQ(rig.player.ticksLeft(), 1u);
  EXPECT_TRUE(rig.player.sounding());
  EXPECT_GT(rig.checks, 0);

  rig.runUntilSilent();
  const std::vector<Segment> expected = {
      {kC, 0, 130}, {0, 130, 168}, {kC, 298, 130}, {0, 428, 18}, {kG, 446, 525}, {0, 971, 76},
  };
  // The last silence is the 75-tick gap and the tick that finds the queue empty.
  EXPECT_EQ(rig.fromFirstTone(), expected);
  EXPECT_EQ(rig.clock.ticks() - first_tone, 1046u);
  EXPECT_FALSE(rig.player.sounding());
}

// A sound device runs a whole buffer of ticks (about 12 at 48 kHz) between two looks of
// the program; the foreground wait must still end with the last note to come.
class BatchedTicks final : public host::ToneOutput {
 public:
  explicit BatchedTicks(std::uint64_t batch) : batch_(batch) {}
  void start(host::TickSink& sink) override { sink_ = &sink; }
  void holdTick() override {}
  void releaseTick() override {}
  void waitTick() override {
    for (std::uint64_t i = 0; i < batch_ && sink_ != nullptr; ++i, ++ticks_) sink_->onTick();
  }
  void stop() override { sink_ = nullptr; }
  std::uint64_t ticks() const { return ticks_; }

 private:
  std::uint64_t batch_;
  host::TickSink* sink_ = nullptr;
  std::uint64_t ticks_ = 0;
};

TEST(TunePlayer, ForegroundWaitEndsBeforeTheLastNoteWhenTicksComeInBatches) {
  for (const std::uint64_t batch : {1u, 12u, 64u}) {
    BatchedTicks tone(batch);
    TunePlayer player(tone, [] {});
    player.PlayTune("l4c8p8c8l2g2");
    // Tick 428 (counted from the first) is the one after which the wait may end; a batch
    // can only run a few ticks past it, never on through the g's 525.
    EXPECT_GE(tone.ticks(), 428u) << batch;
    EXPECT_LT(tone.ticks(), 428u + batch) << batch;
    EXPECT_TRUE(player.sounding()) << batch;
  }
}

TEST(TunePlayer, ShortTunesReturnAtOnce) {
  const struct {
    const char* text;
    std::vector<Segment> tones;  // start ticks counted from the call
  } cases[] = {
      {"l4", {}},
      {"p0", {}},
      {"c4", {{kC, 1, 262}}},
      {"mb c8 c8 c8", {{kC, 1, 130}, {kC, 149, 130}, {kC, 297, 130}}},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.player.PlayTune(c.text);
    EXPECT_EQ(rig.clock.ticks(), 0u) << c.text;
    EXPECT_EQ(rig.player.sounding(), !c.tones.empty()) << c.text;
    rig.runUntilSilent();
    EXPECT_EQ(rig.tone.tones(), c.tones) << c.text;
  }
}

TEST(TunePlayer, TuneLongerThanTheQueueStartsWhileItIsRead) {
  Rig rig;
  // 30 notes of a tone and a gap each: 60 entries for 38 places.
  const std::string tune = "mb l64 " + std::string(30, 'c');
  rig.player.PlayTune(tune);
  // PlayTune had to wait for room, so the first notes sounded before it returned.
  EXPECT_GT(rig.clock.ticks(), 0u);
  EXPECT_FALSE(rig.tone.tones().empty());
  EXPECT_GT(rig.checks, 0);
  rig.runUntilSilent();
  const std::vector<Segment> tones = rig.tone.tones();
  ASSERT_EQ(tones.size(), 30u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // 10 units of tone (15 ticks) and 1 unit of gap (1 tick), without a pause between.
    EXPECT_EQ(tones[i], (Segment{kC, 1 + 16 * i, 15})) << i;
  }
  // Waiting for room never waits with the tick held off.
  EXPECT_FALSE(rig.tone.tickedWhileHeld());
}

TEST(TunePlayer, ResetSilencesAtOnceAndRestoresDefaults) {
  Rig rig;
  rig.player.PlayTune("t60 o2 ms l8 mb");
  rig.player.PlayTune("l4c8p8c8l2g2");
  // Background mode from the first text: it returned at once. Run into the g.
  while (rig.tone.divisorNow() != 1193180 / 392) rig.clock.advanceOneTick();
  rig.player.stop();
  EXPECT_FALSE(rig.player.sounding());
  EXPECT_EQ(rig.player.notesWaiting(), 0u);
  EXPECT_EQ(rig.player.ticksLeft(), 0u);
  EXPECT_EQ(rig.player.settings(), TuneSettings{});
  rig.clock.advanceOneTick();
  EXPECT_EQ(rig.tone.divisorNow(), 0u);

  const std::uint64_t restart = rig.clock.ticks();
  rig.player.PlayTune("c4");  // tempo 120, octave 4, normal, foreground again
  rig.runUntilSilent();
  EXPECT_EQ(rig.tone.tones().back(), (Segment{kC, restart + 1, 262}));
}

TEST(TunePlayer, BellWaitsForTheTuneToEnd) {
  Rig rig;
  rig.player.PlayTune("l4c8p8c8l2g2");
  const std::uint64_t first_tone = rig.tone.tones().front().start_tick;
  rig.player.bell();
  // The bell returns as soon as it is queued, once the tune's last gap has ended.
  EXPECT_EQ(rig.clock.ticks() - first_tone, 1046u);
  rig.runUntilSilent();
  EXPECT_EQ(rig.tone.tones().back(), (Segment{kBell, first_tone + 1047, TunePlayer::kBellTicks}));
  // A second bell waits for the first.
  rig.player.bell();
  rig.runUntilSilent();
  const std::vector<Segment> tones = rig.tone.tones();
  ASSERT_EQ(tones.size(), 5u);  // c, c, g, bell, bell: the two bells do not merge
  EXPECT_EQ(tones[4].start_tick, tones[3].start_tick + TunePlayer::kBellTicks + 1);
}

TEST(TunePlayer, FaultyTextQueuesNothingAndKeepsSettings) {
  Rig rig;
  try {
    rig.player.PlayTune("l8 c d e q");
    FAIL() << "no error raised";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number, kIllegalFunctionCall);
  }
  EXPECT_FALSE(rig.player.sounding());
  EXPECT_EQ(rig.player.settings().default_length, 4);
}

TEST(TunePlayer, ThrowingStatementCheckLeavesThePlayerUsable) {
  Rig rig;
  struct Stop {};
  rig.on_check = [&] {
    if (rig.checks == 100) throw Stop{};
  };
  // Throws inside the wait for room of a 60-entry tune.
  EXPECT_THROW(rig.player.PlayTune("l64 " + std::string(30, 'c')), Stop);
  rig.on_check = nullptr;
  // What was queued plays to its end; nothing half-written.
  rig.runUntilSilent();
  const std::vector<Segment> played = rig.tone.tones();
  EXPECT_FALSE(played.empty());
  for (const Segment& s : played) EXPECT_EQ(s, (Segment{kC, s.start_tick, 15}));
  EXPECT_EQ(rig.player.notesWaiting(), 0u);
  rig.player.stop();
  rig.player.PlayTune("c4");
  rig.runUntilSilent();
  EXPECT_EQ(rig.tone.tones().back().ticks, 262u);
}

}  // namespace
}  // namespace graf::console
