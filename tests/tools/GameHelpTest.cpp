// tessix run as a program for its help text: it answers before it looks for a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tessix {
namespace {

struct Answer {
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally; a real exit
    // status is 0 to 255, so the two never mix.
    int status = -1;
    std::string out;
};

Answer runGame(const std::string& args) {
    // The arguments stand outside the quotes, so the shell splits "TIMER=3 -h" into two; standard
    // error joins the output, so a stray warning fails the comparisons too.
    const std::string command = "'" TESSIX_BINARY "' " + args + " </dev/null 2>&1";
    Answer answer;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return answer;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) answer.out += buffer;
    const int raw = pclose(pipe);
    answer.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return answer;
}

TEST(GameHelp, BothNamesGiveTheHelpThatListsThem) {
    const Answer help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so nothing may precede
    // the usage line.
    EXPECT_EQ(help.out.rfind("Usage: tessix [--dir DIR] [--no-shell] [TIMER=n]\n", 0), 0u)
        << help.out;
    EXPECT_NE(help.out.find("\n  --no-shell  Ctrl+End opens no shell"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("\n  -h, --help  show this text and leave\n"), std::string::npos)
        << help.out;
    for (const char* args : {"-h", "TIMER=3 -h"}) {
        const Answer shortName = runGame(args);
        EXPECT_EQ(shortName.status, 0) << args;
        EXPECT_EQ(shortName.out, help.out) << args;
    }
}

}  // namespace
}  // namespace tessix
