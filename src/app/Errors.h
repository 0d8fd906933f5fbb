// Run-time failures and the ways the program ends on them.
#pragma once

#include <initializer_list>
#include <string_view>

namespace tessix {

struct Game;

enum class ErrorHandler { none, archiveLoad, general, bestRead, bestWrite };

struct ErrorState {
    ErrorHandler armed = ErrorHandler::none;
    int errorCode = 0;
    bool bestMissing = false;
    bool noOldBest = false;
};

// Thrown to end the program; the entry point catches it and leaves with the status.
struct ProgramExit {
    int status = 0;
};

void armHandler(Game& game, ErrorHandler handler);
void disarmHandler(Game& game);

// Hands a failure to the armed handler. Returns only when a best-file handler has taken it and
// the operation may go on; the other handlers end the program.
void runTimeError(Game& game, int code);

[[noreturn]] void endProgram(Game& game, int status);
// Clears the screen in the text colours, writes the lines from row 5, column 5, and ends the
// program with a failure status.
[[noreturn]] void fatalMessage(Game& game, std::initializer_list<std::string_view> lines);

}  // namespace tessix
