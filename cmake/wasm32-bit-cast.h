#pragma once

// The C++ library of the machine's Emscripten (libc++ 13) lacks std::bit_cast; the
// compiler's builtin is the same operation, constexpr included. Included into every file
// of the WebAssembly build by its toolchain file, so that the code stays standard C++20.

#ifdef __cplusplus
#include <version>
#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
