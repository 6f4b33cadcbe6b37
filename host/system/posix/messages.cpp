/*
 * Does nothing here: a call leaves the process's output as it is.
 */
#include "host/system/messages.h"

namespace graf::host {

void writeMessagesAsTheConsoleShows() {}

}  // namespace graf::host
