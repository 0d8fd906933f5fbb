/*
 * Turns an error code into messages on a cleared screen and then ends the program with status 1;
 * the codes with a text of their own are tested before the shared group of file errors, and what
 * is left gets the general message.
 */
#include "app/Errors.h"

#include "console/Failure.h"
#include "console/Io.h"
#include "formats/ArchiveFormat.h"
#include "platform/Platform.h"

namespace tessix {

static bool isFileErrorCode(int code) {
    switch (code) {
        case 52:
        case 53:
        case 54:
        case 55:
        case 58:
        case 62:
        case 64:
        case 75:
        case 76:
            return true;
        default:
            return false;
    }
}

void reportRunTimeError(Io& io, int code, const std::string& fileName) {
    ConsoleState& console = io.console;
    clearScreen(console);
    if (code == fileError::outOfMemory) {
        printLines(console, 5, 5,
                   {"Your Solution Used Up The Allotted String Space!!", "Try a Smaller Puzzle."});
    } else if (code == fileError::lockRefused) {
        // The lock's name is built from the file's: an empty fileName falls back to ARCHIVE.TSX,
        // and the message then names .ARCHIVE.TSX.lock.
        const std::string name = fileName.empty() ? std::string(archiveFileName) : fileName;
        printLines(console, 5, 5,
                   {"Cannot Lock " + name + "!! Its Lock File ." + name + ".lock Refuses You.",
                    "Nothing Was Written. Ask Its Owner To Make It Writable For You,",
                    "Or To Remove It While No Game Runs. See MANUAL.DOC!!!"});
    } else if (isFileErrorCode(code)) {
        printLines(console, 5, 5,
                   {"File Error Occurred!! Check Path, Make Sure " +
                        (fileName.empty() ? std::string(archiveFileName) : fileName),
                    "Is In The Default Drive and Directory!!", "See MANUAL.DOC!!!"});
    } else {
        printLines(
            console, 5, 5,
            {"Unresolved Run-Time Error!! Please Report This To The", "Author/Manfacturer!!"});
    }
    // All four branches meet here. The function is declared [[noreturn]], so control must not run
    // past this call.
    endProgram(io, 1);
}

}  // namespace tessix
