#pragma once

// Names and reasons made safe to put in a message: whatever a file name or a system's text
// holds, no byte of it can reach a terminal as a control.

#include <string>
#include <string_view>

namespace graf::host {

// Printable UTF-8 passes as it is. Every other byte (C0 controls, DEL, the bytes of a C1
// control such as U+009B, bytes that are not valid UTF-8) becomes \xNN and a backslash
// becomes \\, so the text shown, read as a printf format, gives the very bytes back.
std::string printableText(std::string_view bytes);

}  // namespace graf::host
