// How the program ends on a failure: run-time errors carry the code of what went wrong up to the
// handler at the top; a fatal message is written here and ends the program.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tessix {

struct Io;

// Thrown to end the program; the entry point catches it and leaves with the status.
struct ProgramExit {
    int status = 0;
};

// A run-time failure with the game's error code (53 no such file, 61 disk full, ...). The program
// ends with the message the code calls for, which names the file when it is not ARCHIVE.TSX.
struct RunTimeError {
    explicit RunTimeError(int errorCode, std::string file = {})
        : code(errorCode), fileName(std::move(file)) {}
    int code = 0;
    std::string fileName;
};

// Shows the screen and ends the program with the status.
[[noreturn]] void endProgram(Io& io, int status);
// Clears the screen in the text colours, writes the lines from row 5, column 5, and ends the
// program with a failure status.
[[noreturn]] void fatalMessage(Io& io, std::initializer_list<std::string_view> lines);

}  // namespace tessix
