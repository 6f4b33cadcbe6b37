// The page's program: the browser back end and nothing else. The page has no host options,
// no terminal and no files outside its own drive C:, so none of that code is linked in.

#include "app/program.h"
#include "console/console.h"
#include "host/web/web_host.h"

int main() {
  graf::host::WebHost web;
  int status = 0;
  {
    graf::console::Console console(web.host());
    graf::app::Program program(console);
    status = program.run();
  }
  web.finish();
  return status;
}
