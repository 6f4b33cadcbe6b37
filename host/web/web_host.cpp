/*
 * Joins the page's devices into one Host and ties the picture to the sound's waits.
 */
#include "host/web/web_host.h"

namespace graf::host {

WebHost::WebHost()
    : host_{.display = screen_,
            .keys = screen_,
            .tone = tone_,
            .files = files_,
            .streams = streams_,
            .clock = clock_} {
  // Set here because tone_ is constructed before screen_.
  tone_.setBeforeBlock([this] { screen_.present(); });
}

bool WebHost::finish() {
  tone_.stop();
  return true;
}

}  // namespace graf::host
