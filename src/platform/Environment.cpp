/*
 * Reads an environment variable as a plain decimal number and gives nothing for any other text.
 */
#include "platform/Environment.h"

#include <cstdlib>
#include <string_view>

namespace tessix {

std::optional<std::uint64_t> environmentNumber(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    const std::string_view text = value;
    // Nineteen digits stay below 10^19, and 64 bits reach about 1.8 x 10^19, so the sum below
    // cannot overflow.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t number = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    return number;
}

}  // namespace tessix
