#pragma once

namespace graf::console {

// What a field of a typed answer or of a file is read into.
enum class FieldKind { kText, kNumber };

}  // namespace graf::console
