#pragma once

// The browser back end assembled: the page's canvas and keys, its audio side as the tick,
// drive C: kept in the page's IndexedDB, and the browser's console for the streams. The
// program runs in a Web Worker and blocks on memory it shares with the page.

#include "host/host.h"
#include "host/web/web_clock.h"
#include "host/web/web_files.h"
#include "host/web/web_screen.h"
#include "host/web/web_streams.h"
#include "host/web/web_tone.h"

namespace graf::host {

class WebHost {
 public:
  WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  Host& host() { return host_; }

  // Stops the sound; the page shows the last picture and offers to run again. The page
  // writes no snapshot or recording, so nothing can be missing: always true.
  bool finish();

 private:
  WebTone tone_;
  WebClock clock_{tone_};
  WebStreams streams_;
  WebFiles files_;
  WebScreen screen_{clock_, tone_, files_};
  Host host_;
};

}  // namespace graf::host
