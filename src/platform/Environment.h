// Settings a user gives through the environment. A variable that is unset or empty leaves the
// program's own choice; a value that is there but wrong is said, with the variable and the value,
// so that a mistyped setting never passes silently for the default.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tessix {

// A setting's value, or nothing where the variable is unset or empty; or what is wrong with it.
template <typename T>
struct Setting {
    std::optional<T> value;
    std::string problem;  // a line such as "TESSIX_MOUSE='maybe' is not understood: it takes ..."
};

// The variable's value, nothing when it is unset or empty.
std::optional<std::string> environmentText(const char* name);

// A whole number of decimal digits (no sign, no blanks, no exponent) from least to most; takes
// says what the variable takes, for the message.
Setting<std::uint64_t> numberSetting(const char* name, std::uint64_t least, std::uint64_t most,
                                     std::string_view takes);
// One of the words, in any case; the value is the word as listed.
Setting<std::string> wordSetting(const char* name, std::initializer_list<std::string_view> words);

// The line that says a variable's value is wrong and what the variable takes, with the value's
// characters that could upset a terminal shown as '?'.
std::string settingProblem(const char* name, std::string_view value, std::string_view takes);

// The text with the characters that could upset a terminal (controls, bytes past ASCII) shown
// as '?', and cut short past 200 characters.
std::string printable(std::string_view text);

// The text in lower case (ASCII letters only).
std::string lowerCase(std::string_view text);

}  // namespace tessix
