/*
 * Ends the program by presenting the display and then throwing ProgramExit, so that the final
 * screen is seen and the callers' scopes unwind.
 */
#include "console/Failure.h"

#include "console/Input.h"
#include "console/Io.h"

namespace tessix {

void endProgram(Io& io, int status) {
    flush(io);
    throw ProgramExit{status};
}

void fatalMessage(Io& io, std::initializer_list<std::string_view> lines) {
    ConsoleState& console = io.console;
    setColours(console, console.textFg, console.textBg);
    clearScreen(console);
    printLines(console, 5, 5, lines);
    endProgram(io, 1);
}

}  // namespace tessix
