// Settings a user gives through the environment.
#pragma once

#include <cstdint>
#include <optional>

namespace tessix {

// The variable's value when it is a whole number of decimal digits (no sign, no blanks) that
// fits 64 bits; nothing when it is unset or anything else.
std::optional<std::uint64_t> environmentNumber(const char* name);

}  // namespace tessix
