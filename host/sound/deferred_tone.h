#pragma once

// A tone output opened only when the program first plays something: opening a sound
// device takes milliseconds (ALSA alone reads its configuration twice), which a window
// would otherwise spend before its first frame. Until then there is no tick to hold off,
// so holds pass through to nothing.
//
// Every call comes from the program's thread, as for any ToneOutput; the opened output
// runs the sink from its own thread as usual.

#include <functional>
#include <memory>

#include "host/host.h"

namespace graf::host {

class DeferredTone final : public ToneOutput {
 public:
  // `open` makes the real output; it is called at most once, on the program's thread, at
  // the first release of a hold that leaves something sounding or at the first wait for a
  // tick.
  explicit DeferredTone(std::function<std::unique_ptr<ToneOutput>()> open);
  ~DeferredTone() override;

  void start(TickSink& sink) override;
  void holdTick() override;
  void releaseTick() override;
  void waitTick() override;
  void stop() override;

  bool opened() const { return inner_ != nullptr; }

 private:
  ToneOutput& opened_output();

  std::function<std::unique_ptr<ToneOutput>()> open_;
  std::unique_ptr<ToneOutput> inner_;
  TickSink* sink_ = nullptr;
  int holds_before_open_ = 0;
  bool stopped_ = false;
};

}  // namespace graf::host
