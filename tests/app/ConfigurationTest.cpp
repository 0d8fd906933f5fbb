// The machine's configuration file as the game reads it: what each kind of line gives, and the
// line that names what it does not understand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Configuration.h"

namespace tessix {
namespace {

// One configuration text and what reading it must give. The problems are compared as a whole list,
// so a missing, extra or reordered message fails the case.
struct ConfigurationCase {
    const char* name;
    const char* text;
    bool shell;
    std::vector<std::string> problems;
};

// GoogleTest finds this through the namespace of its argument; without it a failing case would be
// shown as raw bytes.
void PrintTo(const ConfigurationCase& c, std::ostream* out) {
    *out << c.name;
}

class ConfigurationFile : public testing::TestWithParam<ConfigurationCase> {};

TEST_P(ConfigurationFile, GivesItsSettingsOrNamesTheLinesItDoesNotUnderstand) {
    // The path given here comes back at the head of each expected problem, so it must match the
    // one in the constant below.
    const ConfigurationReading reading = parseConfiguration(GetParam().text, "/etc/tessix.conf");
    EXPECT_EQ(reading.settings.shell, GetParam().shell);
    EXPECT_EQ(reading.problems, GetParam().problems);
}

const std::string where = "/etc/tessix.conf, line ";

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigurationFile,
    testing::Values(
        ConfigurationCase{"Empty", "", true, {}},
        ConfigurationCase{"CommentsAndBlanks", "# shell = off\n\n   \n\t# x\n", true, {}},
        ConfigurationCase{"ShellOff", "shell = off\n", false, {}},
        ConfigurationCase{"ShellOffWithoutBlanksOrLineEnd", "shell=off", false, {}},
        ConfigurationCase{"AnyCaseAndBlanksAround", "  Shell\t=  OFF \r\n", false, {}},
        ConfigurationCase{"ShellOn", "shell = on\n", true, {}},
        ConfigurationCase{"TheLastLineHolds", "shell = on\nshell = off\n", false, {}},
        ConfigurationCase{
            "MistypedName",
            "# games server\nshel = off\n",
            true,
            {where + "2: \"shel = off\" is not understood: the file takes shell = on or off"}},
        ConfigurationCase{
            "NoEquals",
            "shell off\n",
            true,
            {where + "1: \"shell off\" is not understood: the file takes shell = on or off"}},
        ConfigurationCase{"MistypedValue",
                          "shell = of\n",
                          true,
                          {where + "1: shell = \"of\" is not understood: it takes on or off"}},
        ConfigurationCase{"NoValue",
                          "shell =\n",
                          true,
                          {where + "1: shell = \"\" is not understood: it takes on or off"}},
        ConfigurationCase{"ControlCharactersShownAsQuestionMarks",
                          "\x1b]0;x\x07 = 1\n",
                          true,
                          {where + "1: \"?]0;x? = 1\" is not understood: the file takes shell = "
                                   "on or off"}},
        ConfigurationCase{"EveryWrongLineNamed",
                          "a\nshell = off\nb = c\n",
                          false,
                          {where + "1: \"a\" is not understood: the file takes shell = on or off",
                           where + "3: \"b = c\" is not understood: the file takes shell = on or "
                                   "off"}}),
    [](const testing::TestParamInfo<ConfigurationCase>& param) {
        // This becomes part of the test's name, so case names must be unique and free of blanks
        // and punctuation.
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace tessix
