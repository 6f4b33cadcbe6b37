#pragma once

// How many more files the process may hold open at once.

#include <cstddef>
#include <optional>

namespace graf::host {

// The descriptors the process may still open before the system refuses one ("Too many
// open files"); nothing where the system sets no limit worth counting.
std::optional<std::size_t> freeDescriptors();

}  // namespace graf::host
