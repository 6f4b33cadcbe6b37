/*
 * Copies the recording and GIF options into the session and reads the key log to replay, stopping
 * at the first problem with one line on `errors` and a nonzero status.
 */
#include "app/launch/session_start.h"

#include <ostream>

#include "host/frame/gif_writer.h"
#include "host/session/key_log_reader.h"
#include "host/text/printable_text.h"

namespace graf::app {

int prepareSession(const HostOptions& options, const std::string& graf_version,
                   host::SessionOptions& session, std::ostream& errors) {
  // Tested before anything is assigned, so a return of 2 leaves `session` untouched.
  if (!options.gif.empty() && !host::gifSupported()) {
    errors << "graf: this build writes no GIF pictures (it has no giflib); make the GIF with "
              "--record here and --replay on Linux\n";
    return 2;
  }
  session.record = options.record;
  session.gif = options.gif;
  session.graf_version = graf_version;
  if (options.replay.empty()) return 0;
  std::string why;
  session.replay = host::readKeyLog(options.replay, why);
  if (!session.replay) {
    // A header it cannot take names its line; a file it cannot read, the system's reason.
    const std::string name = host::printableText(options.replay);
    if (why.rfind("line ", 0) == 0) {
      errors << "graf: " << name << " " << host::printableText(why) << "\n";
    } else {
      errors << "graf: cannot read " << name << ": " << host::printableText(why) << "\n";
    }
    // `record`, `gif` and `graf_version` are already set here.
    return 1;
  }
  session.replay_name = options.replay;
  return 0;
}

}  // namespace graf::app
