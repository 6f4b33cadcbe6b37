#include "host/system/end_signals.h"

namespace graf::host {

KeyFlags SignalKeys::takeFlags() {
  KeyFlags flags = inner_.takeFlags();
  // Once caught it stays: the program is ending, whatever else it meets on the way.
  if (const int caught = EndSignals::caught(); caught != 0) flags.end_signal = caught;
  return flags;
}

void SignalKeys::waitForInput(std::optional<Nanos> deadline) {
  if (EndSignals::caught() == 0) inner_.waitForInput(deadline);
}

void SignalKeys::waitForFlags(std::optional<Nanos> deadline) {
  if (EndSignals::caught() == 0) inner_.waitForFlags(deadline);
}

}  // namespace graf::host
