/*
 * Turns environment variables into typed settings that carry a value or the text of a problem. The
 * problem list calls the same readers that supply the values, so both judge by one set of rules.
 */
#include "platform/terminal/TerminalSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessix {

Setting<bool> mouseSetting() {
    Setting<std::string> word = wordSetting("TESSIX_MOUSE", {"on", "off"});
    // No value means unset or refused; only the problem text tells these apart, so it is passed
    // on.
    if (!word.value) return {std::nullopt, word.problem};
    return {*word.value == "on", {}};
}

Setting<double> escapeDelaySetting() {
    Setting<std::uint64_t> milliseconds =
        numberSetting("TESSIX_ESC_DELAY", 0, 10000, "a number of milliseconds from 0 to 10000");
    if (!milliseconds.value) return {std::nullopt, milliseconds.problem};
    // Dividing by 1000.0 keeps the fraction: 25 gives 0.025. A 0 is still a value, distinct from
    // unset.
    return {static_cast<double>(*milliseconds.value) / 1000.0, {}};
}

Setting<std::string> colourSetting() {
    return wordSetting("TESSIX_COLOURS",
                       {"truecolor", "truecolour", "24bit", "256", "16", "8", "mono"});
}

std::vector<std::string> terminalSettingProblems() {
    std::vector<std::string> problems;
    // The list holds copies, which outlive the temporary settings they come from.
    for (const std::string& problem :
         {mouseSetting().problem, escapeDelaySetting().problem, colourSetting().problem}) {
        if (!problem.empty()) problems.push_back(problem);
    }
    return problems;
}

std::string bytesLogProblem() {
    const auto path = environmentText("TESSIX_TERMINAL_BYTES_LOG");
    if (!path) return {};
    // Not truncated here: a file that was there keeps its count until the new one is written.
    // Without waiting, for a pipe that nobody reads.
    const int fd =
        ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    // Opening is the whole test; a pipe without a reader fails here with ENXIO.
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return "TESSIX_TERMINAL_BYTES_LOG names " + printable(*path) + ", which cannot be written (" +
           std::strerror(errno) + "): the count of bytes sent to the terminal is not kept.";
}

}  // namespace tessix
