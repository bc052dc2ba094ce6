// The bits of one value as another type of the same size: std::bit_cast where the standard
// library has it; emscripten's libc++ 14 lacks it, and the compiler's builtin (what
// std::bit_cast is made of) stands in.
#pragma once

#include <bit>
#include <version>  // __cpp_lib_bit_cast

namespace zire {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
#ifdef __cpp_lib_bit_cast
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace zire
