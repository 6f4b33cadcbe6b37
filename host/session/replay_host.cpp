#include "host/session/replay_host.h"

namespace graf::host {

void ReplayKeys::pump() {
  inner_.pump();
  // The keys of this run's own keyboard are not the log's.
  inner_.discardKeys();
}

KeyFlags ReplayKeys::takeFlags() {
  const KeyFlags own = inner_.takeFlags();
  if (own.quit_requested || own.end_signal != 0) replay_.abandon();
  KeyFlags flags = replay_.check();
  for (int i = 0; i < flags.picture_presses; ++i) save_picture_();
  // Closing a watched replay's window, or a signal, ends it as it would end any run.
  flags.quit_requested = flags.quit_requested || own.quit_requested;
  if (flags.end_signal == 0) flags.end_signal = own.end_signal;
  return flags;
}

}  // namespace graf::host
