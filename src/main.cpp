// TESSIX: the sliding-tile puzzle game for the terminal.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/Game.h"
#include "app/StartUp.h"
#include "platform/Cp437.h"
#include "platform/DirectoryFiles.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "platform/terminal/TerminfoTerminal.h"
#include "program/SystemPlayer.h"

namespace {

constexpr const char* usage =
    "Usage: tessix [TIMER=n]\n"
    "\n"
    "TESSIX CHALLENGE, the sliding-tile puzzle, in an 80 x 25 terminal.\n"
    "\n"
    "  TIMER=n     timed practice play at skill level n, 1 (most time) to 9 (least)\n"
    "  -h, --help  show this text and leave\n"
    "  --version   show the version and leave\n"
    "\n"
    "The game keeps its challenges and top-ten tables in ARCHIVE.TSX in the current\n"
    "folder; make a fresh one with `tessix-archive create`. Best solutions go to\n"
    "ARC4BEST.TSX, ARC5BEST.TSX and ARC6BEST.TSX beside it.\n"
    "\n"
    "In the game: the function keys F1 to F10 choose from the main menu (F1 leaves),\n"
    "F10 shows the help pages, Alt+X exchanges the two archives, Ctrl+End opens a shell.\n";

std::string joinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

// The last screen's lines, printed on the normal screen so that the message stays readable.
void printFinalMessage(const tessix::Page& page) {
    for (int row = 1; row <= tessix::screenRows; ++row) {
        std::string text = page.rowText(row);
        if (text.find_first_not_of(std::string(" \0", 2)) == std::string::npos) continue;
        std::string line = tessix::pageRowToUtf8(page, row);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

// Said after the game, on the normal screen: the game itself did not fail.
void reportSoundProblem(const tessix::SystemPlayer& player) {
    std::string problem = player.outputProblem();
    if (!problem.empty()) std::fprintf(stderr, "tessix: %s\n", problem.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("tessix " TESSIX_VERSION);
            return 0;
        }
    }

    tessix::SystemClock clock;
    tessix::DirectoryFiles files(".");
    tessix::SystemRandom random;
    tessix::SystemPlayer player(clock);  // sounds through the output TESSIX_AUDIO chooses
    int status = 0;
    tessix::Page finalScreen;
    try {
        tessix::TerminfoTerminal terminal;
        tessix::Platform platform{terminal, clock, files, random, joinArguments(argc, argv)};
        tessix::Game game(platform, player);
        status = tessix::runProgram(game);
        finalScreen = game.console.display;
    } catch (const std::exception& error) {
        // The terminal is given back by then; say what went wrong on the normal screen.
        std::fprintf(stderr, "tessix: %s\n", error.what());
        reportSoundProblem(player);
        return 1;
    }
    if (status != 0) printFinalMessage(finalScreen);
    reportSoundProblem(player);
    return status;
}
