/*
 * Turns the page's millisecond timer into nanoseconds since construction, and sleeps in rounds
 * that keep the sound fed.
 */
#include "host/web/web_clock.h"

#include <emscripten.h>

#include "host/web/web_bridge.h"

namespace graf::host {

WebClock::WebClock(WebTone& tone) : tone_(tone), start_ms_(emscripten_get_now()) {}

Nanos WebClock::now() {
  return Nanos(static_cast<long long>((emscripten_get_now() - start_ms_) * 1e6));
}

void WebClock::sleepUntil(Nanos deadline) {
  for (;;) {
    // Read before the sound is serviced, so a wake that comes meanwhile ends the block at once.
    const int seen = graf_web_wake_count();
    tone_.service();
    const Nanos left = deadline - now();
    if (left <= Nanos::zero()) return;
    tone_.block(seen, static_cast<double>(left.count()) / 1e6);
  }
}

}  // namespace graf::host
