/*
 * Checks when DeferredTone opens the real output and which calls it passes on. The factory and the
 * LoggedTone it makes write to one log, so the order of words shows what happened when.
 */
#include "host/sound/deferred_tone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace graf::host {
namespace {

class LoggedTone final : public ToneOutput {
 public:
  explicit LoggedTone(std::vector<std::string>& log) : log_(log) {}
  void start(TickSink&) override { log_.push_back("start"); }
  void holdTick() override { log_.push_back("hold"); }
  void releaseTick() override { log_.push_back("release"); }
  void waitTick() override { log_.push_back("wait"); }
  void stop() override { log_.push_back("stop"); }

 private:
  std::vector<std::string>& log_;
};

class QueueSink final : public TickSink {
 public:
  std::uint32_t onTick() noexcept override { return 0; }
  bool sounding() const noexcept override { return sounding_; }
  bool sounding_ = false;
};

struct Deferred {
  // Declared before tone, so it outlives the LoggedTone that refers to it.
  std::vector<std::string> log;
  QueueSink sink;
  DeferredTone tone{[this] {
    log.push_back("open");
    return std::make_unique<LoggedTone>(log);
  }};
};

TEST(DeferredTone, OpensWhenTheFirstToneIsQueuedAndStartsItWithTheSink) {
  Deferred d;
  d.tone.start(d.sink);
  // The reset's hold, with nothing queued: no device yet.
  d.tone.holdTick();
  d.tone.releaseTick();
  EXPECT_TRUE(d.log.empty());
  d.tone.holdTick();
  d.sink.sounding_ = true;  // a tune appended under the hold
  d.tone.releaseTick();
  // The release finds the sink sounding, opens the device and starts it; the hold and release made
  // before that are not passed on.
  EXPECT_EQ(d.log, (std::vector<std::string>{"open", "start"}));
  d.tone.holdTick();
  d.tone.releaseTick();
  d.tone.waitTick();
  d.tone.stop();
  EXPECT_EQ(d.log, (std::vector<std::string>{"open", "start", "hold", "release", "wait", "stop"}));
}

TEST(DeferredTone, AWaitForATickOpensItToo) {
  Deferred d;
  d.tone.start(d.sink);
  // Opens even though the sink is not sounding.
  d.tone.waitTick();
  EXPECT_EQ(d.log, (std::vector<std::string>{"open", "start", "wait"}));
}

TEST(DeferredTone, AStoppedOneNeverOpens) {
  Deferred d;
  d.tone.start(d.sink);
  // A stop before the device is opened is final: the sounding sink and the wait below no longer
  // open it.
  d.tone.stop();
  d.tone.holdTick();
  d.sink.sounding_ = true;
  d.tone.releaseTick();
  d.tone.waitTick();  // returns: no tick will ever run
  EXPECT_FALSE(d.tone.opened());
  EXPECT_TRUE(d.log.empty());
}

}  // namespace
}  // namespace graf::host
