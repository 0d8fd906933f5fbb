#include "app/Errors.h"

#include "app/Game.h"
#include "console/Input.h"
#include "sound/Sound.h"

namespace tessix {

void armHandler(Game& game, ErrorHandler handler) {
    game.errors.armed = handler;
}

void disarmHandler(Game& game) {
    game.errors.armed = ErrorHandler::none;
}

void endProgram(Game& game, int status) {
    flush(game);
    throw ProgramExit{status};
}

static void printLines(Game& game, std::initializer_list<std::string_view> lines) {
    int row = 5;
    for (std::string_view line : lines) {
        printAt(game.console, game.settings.textFg, game.settings.textBg, row++, 5, line);
    }
}

void fatalMessage(Game& game, std::initializer_list<std::string_view> lines) {
    setColours(game.console, game.settings.textFg, game.settings.textBg);
    clearScreen(game.console);
    printLines(game, lines);
    endProgram(game, 1);
}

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

[[noreturn]] static void generalHandler(Game& game, int code) {
    clearScreen(game.console);
    game.errors.errorCode = code;
    if (code == fileError::outOfMemory) {
        printLines(game,
                   {"Your Solution Used Up The Allotted String Space!!", "Try a Smaller Puzzle."});
    } else if (isFileErrorCode(code)) {
        printLines(game, {"File Error Occurred!! Check Path, Make Sure ARCHIVE.TSX",
                          "Is In The Default Drive and Directory!!", "See MANUAL.DOC!!!"});
    } else {
        printLines(game, {"Unresolved Run-Time Error!! Please Report This To The",
                          "Author/Manfacturer!!"});
    }
    endProgram(game, 1);
}

void runTimeError(Game& game, int code) {
    ErrorState& errors = game.errors;
    switch (errors.armed) {
        case ErrorHandler::archiveLoad:
            clearScreen(game.console);
            printAt(game.console, 7, 0, 2, 1,
                    "Program File => ARCHIVE.TSX Not Found,  See INSTALL section of MANUAL.DOC!");
            endProgram(game, 1);
        case ErrorHandler::bestRead:
            warble(game, 1000);
            errors.bestMissing = true;
            return;
        case ErrorHandler::bestWrite:
            errors.noOldBest = true;
            return;
        case ErrorHandler::general:
        case ErrorHandler::none:
            // With no handler armed the program still ends with the general handler's report.
            generalHandler(game, code);
    }
}

}  // namespace tessix
