// What C++20 gives and the standard library of Debian's Emscripten (3.1.6) does not have yet,
// included before every source of the browser build, so that the game's code compiles as it
// is. Each piece stands only where the library lacks it.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
