#pragma once

// The console events that end a run on Windows, as the end signals see them.

namespace graf::host {

// The signal number a console event stands for, or 0 for one that is not an end.
int endSignalFor(unsigned long console_event);

// What the console handler does with an event, as Windows calls it (on a thread of its
// own); true when it was an end.
bool deliverConsoleEvent(unsigned long console_event);

}  // namespace graf::host
