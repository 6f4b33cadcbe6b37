#include "host/keyboard/queued_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace graf::host {
namespace {

// Keys typed on the host wait there until the next pump, as a terminal's bytes or a
// window's events do.
class TypedKeys final : public QueuedKeys {
 public:
  void type(Keystroke key) { typed_.push_back(key); }
  void pump() override {
    for (const Keystroke key : typed_) queueKey(key);
    typed_.clear();
  }

 protected:
  void waitUntil(std::optional<Nanos>, WaitEnds) override { pump(); }

 private:
  std::vector<Keystroke> typed_;
};

// Before the key prompt every key typed so far is thrown away, whether it was already
// gathered or still waiting on the host; a key typed after it answers the prompt.
TEST(QueuedKeys, DiscardingThrowsAwayKeysTheHostHasNotHandedOverYet) {
  TypedKeys keys;
  keys.type({.code = 'a'});
  ASSERT_TRUE(keys.keyWaiting());  // gathered
  keys.type({.code = 'b'});        // still on the host
  keys.discardKeys();
  EXPECT_FALSE(keys.keyWaiting());
  keys.type({.code = 'c'});
  ASSERT_TRUE(keys.keyWaiting());
  EXPECT_EQ(keys.takeKey(), (Keystroke{.code = 'c'}));
}

}  // namespace
}  // namespace graf::host
