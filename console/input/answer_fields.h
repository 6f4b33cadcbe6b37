#pragma once

// Splitting a typed line into its fields, one per target, and converting each: the text
// and number rules of line input. Pure: nothing is stored and nothing is drawn.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/field_kind.h"

namespace graf::console {

using FieldValue = std::variant<std::string, float>;

// A line that cannot be taken; `message` is the error message of a number that could not
// be converted ("Overflow", "Type mismatch"), or empty.
struct LineRefusal {
  std::string_view message;
};

// Either one value per field, in order, or the refusal of the whole line.
using SplitResult = std::variant<std::vector<FieldValue>, LineRefusal>;

SplitResult splitLine(std::string_view line, std::span<const FieldKind> fields);

}  // namespace graf::console
