/*
 * Reads settings from environment variables and checks them. numberSetting and wordSetting fetch
 * the text through environmentText and return an empty Setting when there is none, a value when it
 * fits, or else a problem line from settingProblem, which passes the user's text through
 * printable.
 */
#include "platform/Environment.h"

#include <cstdlib>
#include <limits>

namespace tessix {

std::optional<std::string> environmentText(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return lower;
}

std::string printable(std::string_view text) {
    std::string shown;
    for (char ch : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte >= 32 && byte < 127 ? ch : '?';
    }
    if (text.size() > 200) shown += "...";
    return shown;
}

std::string settingProblem(const char* name, std::string_view value, std::string_view takes) {
    return std::string(name) + "='" + printable(value) + "' is not understood: it takes " +
           std::string(takes) + ".";
}

Setting<std::uint64_t> numberSetting(const char* name, std::uint64_t least, std::uint64_t most,
                                     std::string_view takes) {
    const auto text = environmentText(name);
    if (!text) return {};
    std::uint64_t number = 0;
    for (char ch : *text) {
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        // The test comes before the multiplication, so number never wraps: after
        // 1844674407370955161 a digit 5 still fits 64 bits, while a 6 is refused.
        if (ch < '0' || ch > '9' ||
            number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return {std::nullopt, settingProblem(name, *text, takes)};
        }
        number = number * 10 + digit;
    }
    if (number < least || number > most) return {std::nullopt, settingProblem(name, *text, takes)};
    return {number, {}};
}

Setting<std::string> wordSetting(const char* name, std::initializer_list<std::string_view> words) {
    const auto text = environmentText(name);
    if (!text) return {};
    const std::string lower = lowerCase(*text);
    std::string takes;
    std::size_t k = 0;
    for (std::string_view word : words) {
        if (lower == lowerCase(word)) return {std::string(word), {}};
        // The list for the message grows as words fail to match: three words a, b and c give "a, b
        // or c".
        takes += k == 0 ? "" : k + 1 == words.size() ? " or " : ", ";
        takes += word;
        ++k;
    }
    return {std::nullopt, settingProblem(name, *text, takes + ", in any case")};
}

}  // namespace tessix
