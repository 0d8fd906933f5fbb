/*
 * Reads the text line by line, and a line it cannot understand becomes a problem without ending
 * the loop, so one pass reports them all.
 */
#include "app/Configuration.h"

#include "platform/Environment.h"

namespace tessix {

namespace {

// The result is a view into the caller's text; dropping '\r' lets files with CRLF line ends read
// the same.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

ConfigurationReading parseConfiguration(std::string_view text, std::string_view fileName) {
    ConfigurationReading reading;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before the skip below, so blank and comment lines keep the numbers true to the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = printable(fileName) + ", line " + std::to_string(number) + ": ";
        const std::size_t equals = line.find('=');
        const std::string_view name = trimmed(line.substr(0, equals));
        // Without this test, npos + 1 would wrap to 0 and make the whole line the value.
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view{}
                                           : trimmed(line.substr(equals + 1));
        if (equals == std::string_view::npos || lowerCase(name) != "shell") {
            reading.problems.push_back(where + "\"" + printable(line) +
                                       "\" is not understood: the file takes shell = on or off");
            continue;
        }
        // A '#' after the value starts no comment: "shell = off # x" gives "off # x", a problem.
        const std::string word = lowerCase(value);
        if (word != "on" && word != "off") {
            reading.problems.push_back(where + "shell = \"" + printable(value) +
                                       "\" is not understood: it takes on or off");
            continue;
        }
        // The last valid line wins.
        reading.settings.shell = word == "on";
    }
    return reading;
}

}  // namespace tessix
