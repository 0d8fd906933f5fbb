// Program entry and the start-up sequence.
#pragma once

#include <string>

namespace tessix {

struct Game;

// Runs the program from its entry to its end and returns the exit status. A shell escape comes
// back here and starts again from the title screen.
int runProgram(Game& game);

void startUp(Game& game);
void initSettings(Game& game);
void detectDisplay(Game& game);
// Reads the "TIMER=" setting from the command line; may end the program.
void parseCommandLine(Game& game);
// Upper-cased, leading and trailing blanks removed.
std::string normaliseCommandLine(const std::string& text);
// Ctrl+End: the sound off, the user's shell, and the program starts again from the title.
[[noreturn]] void shellEscape(Game& game);

}  // namespace tessix
