// The page's program: the browser back end and nothing else. The page has no host options,
// no terminal and no files outside its own drive C:, so none of that code is linked in.

#include "app/program.h"
#include "console/console.h"
#include "host/session/session_host.h"
#include "host/web/web_bridge.h"
#include "host/web/web_host.h"

int main() {
  graf::host::WebHost web;
  // Every run keeps its key log: the page's Record button downloads what has come of it.
  graf::host::SessionHost session(
      web.host(),
      {.record_lines =
           [](std::string_view line) { graf_web_post_text("keylog", line.data(), line.size()); },
       .graf_version = GRAF_VERSION});
  int status = 0;
  {
    graf::console::Console console(session.host());
    graf::app::Program program(console);
    status = program.run();
  }
  session.finish();
  web.finish();
  return status;
}
