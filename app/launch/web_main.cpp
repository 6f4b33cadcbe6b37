// The page's program: the browser back end and nothing else. The page has no host options,
// no terminal and no files outside its own drive C:, so none of that code is linked in.

#include "app/program.h"
#include "console/console.h"
#include "host/session/key_log_recorder.h"
#include "host/session/recording_host.h"
#include "host/session/sound_wait_notice.h"
#include "host/web/web_bridge.h"
#include "host/web/web_host.h"

int main() {
  graf::host::WebHost web;
  graf::host::Host& own = web.host();
  // Every run keeps its key log, posted line by line: the page's Record button downloads
  // it. Only the recorder is linked in, not the replay or the GIF.
  graf::host::KeyLogRecorder log(own.clock, {.made_by = "graf " GRAF_VERSION,
                                             .input_redirected = !own.streams.inputIsConsole(),
                                             .output_redirected = !own.streams.outputIsConsole()});
  log.sendLinesTo(
      [](std::string_view line) { graf_web_post_text("keylog", line.data(), line.size()); });
  graf::host::RecordingKeys keys(own.keys, log);
  graf::host::RecordingStreams streams(own.streams, log);
  graf::host::SoundWaitNotice tone(
      own.tone, [&log] { log.soundWait(); }, [&log] { log.soundStop(); });
  graf::host::Host recorded{own.display, keys, tone, own.files, streams, own.clock};
  int status = 0;
  {
    graf::console::Console console(recorded);
    graf::app::Program program(console);
    status = program.run();
  }
  log.end();
  web.finish();
  return status;
}
