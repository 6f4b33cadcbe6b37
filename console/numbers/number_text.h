#pragma once

// The one number format of the program: a sign position ("-" or a blank) and a body of
// at most 7 significant digits, in fixed or exponent form.

#include <string>

namespace graf::console {

// 2..13 ASCII characters; never ends in a blank.
std::string NumberToText(float value);

}  // namespace graf::console
