#pragma once

// Reading a file open for input one field at a time.

#include <string>

#include "console/files/file_table.h"

namespace graf::console {

// The next field as a text: a quoted field is taken whole up to its closing quote; an
// unquoted one ends at a comma or a carriage return, and loses its blanks at both ends.
// Error 62 at the end of the file, leaving the target as it was.
void ReadField(FileTable& files, int number, std::string& target);

// The next field as a number: it ends at a blank, a comma or a carriage return; a field
// that holds no number gives 0. Errors 62, and 6 or 13 from the number reading.
void ReadField(FileTable& files, int number, float& target);

}  // namespace graf::console
