// What the program says when a run-time failure reaches the top: one place that turns an error
// code into the program's messages.
#pragma once

#include <string>

namespace tessix {

struct Io;

// Clears the screen, writes the messages for the code from row 5, column 5, and ends the program
// with a failure status. A file error names the file that failed (ARCHIVE.TSX when none is
// given).
[[noreturn]] void reportRunTimeError(Io& io, int code, const std::string& fileName = {});

}  // namespace tessix
