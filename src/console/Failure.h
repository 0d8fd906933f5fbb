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
    explicit RunTimeError(int errorNumber, std::string file = {})
        : code(errorNumber), fileName(std::move(file)) {}
    int code = 0;
    std::string fileName;
};

// The codes of the failures the game raises itself, beside the platform's file errors
// (fileError): one table, so that a code means one thing.
namespace errorCode {
constexpr int noPicture = 9;  // a board size or a cell value without a picture to show
constexpr int internal = 51;  // a failure the program has no name for, an unwritable record too
}  // namespace errorCode

// Shows the screen and ends the program with the status.
[[noreturn]] void endProgram(Io& io, int status);
// Clears the screen in the text colours, writes the lines from row 5, column 5, and ends the
// program with a failure status.
[[noreturn]] void fatalMessage(Io& io, std::initializer_list<std::string_view> lines);

}  // namespace tessix
