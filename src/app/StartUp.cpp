/*
 * Runs the program as a loop around its start-up sequence. startUp goes from the title through
 * settings, archive and command line to the main menu, which does not return, so control comes
 * back to runProgram by an exception. RestartProgram sends the loop round again, ProgramExit
 * supplies the exit status, and other failures are reported on the way out.
 */
#include "app/StartUp.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <stdexcept>

#include "app/Errors.h"
#include "app/Game.h"
#include "app/MainMenu.h"
#include "challenge/Archive.h"
#include "console/Failure.h"
#include "console/Input.h"
#include "formats/BestFile.h"
#include "pages/Pages.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

// Thrown by the shell trap to resume at the program's restart point.
struct RestartProgram {};

// The screen settings of the interrupted activity were put back as it unwound.
void resetAfterShell(Game& game) {
    // Keys typed before the restart would otherwise answer the title page's wait at once.
    game.console.keyQueue.clear();
    // Start-up runs again from the title page with no tune counting.
    disableIdleTimer(game.events);
    game.events.idleHandler = nullptr;
}

}  // namespace

int runProgram(Game& game) {
    // Set before the loop and not in initSettings, so the sound that shellEscape turns off stays
    // off when start-up runs again.
    game.sound.soundOn = true;
    game.events.shellHandler = [&game] { shellEscape(game); };
    // A save that a kill cut short leaves its temporary file behind.
    game.os.files.removeStaleTemporaries(archiveFileName);
    for (int n : challengeSizes) game.os.files.removeStaleTemporaries(bestFileName(n));
    for (;;) {
        try {
            // Two levels are needed because an exception thrown inside a handler is not seen by
            // the handlers beside it: what leaves reportRunTimeError can be caught only by the
            // outer try. RestartProgram has no base class, so it passes the inner handlers
            // untouched.
            try {
                startUp(game);
            } catch (const RunTimeError& error) {
                reportRunTimeError(game.io, error.code, error.fileName);
            } catch (const std::bad_alloc&) {
                // std::bad_alloc derives from std::exception, so its handler must stand before the
                // general one, or a lack of memory would be reported as an internal error.
                reportRunTimeError(game.io, fileError::outOfMemory);
            } catch (const std::exception&) {
                reportRunTimeError(game.io, errorCode::internal);
            }
        } catch (const RestartProgram&) {
            resetAfterShell(game);
        } catch (const ProgramExit& exit) {
            return exit.status;
        }
    }
}

void shellEscape(Game& game) {
    game.sound.soundOn = false;
    setColours(game.console, 7, 0);
    clearScreen(game.console);
    flush(game.io);
    game.os.terminal.runShell();
    // Unwinds the interrupted activity up to runProgram, whose loop then calls startUp.
    throw RestartProgram{};
}

void startUp(Game& game) {
    Io& io = game.io;
    showTitleScreen(game.console);
    waitPress(io);
    // Must come before parseCommandLine: it sets timedMode to false and would undo a TIMER=
    // setting.
    initSettings(game);
    installKeyTraps(game.events);
    detectDisplay(game);
    // The key codes are compile-time constants (console/Keys.h).
    readArchive(game.archive, game.os.files, io);
    game.settings.commandLine = normaliseCommandLine(game.os.commandLine);
    if (!game.settings.commandLine.empty()) parseCommandLine(game);
    showHistoryPage(game.console);
    waitPress(io);
    playTune(game.speaker, 1);
    showDemoBoard(game.console);
    // Keys typed meanwhile stay queued for the main menu; mouse presses on the board are dropped.
    waitSeconds(io, 8);
    mainMenu(game);
}

void initSettings(Game& game) {
    ConsoleState& console = game.console;
    game.os.random.seed(game.os.clock.secondsSinceMidnight());
    console.textFg = 15;
    console.textBg = 1;
    setColours(console, console.textFg, console.textBg);
    fillTunes(game.sound);
    game.play.timedMode = false;
    game.moves.moveString.clear();
    game.archive.newRank = 0;
    game.archive.archiveBase = 0;
    game.archive.otherArchiveBase = halfArchiveSize;
    game.settings.highlightMap.fill(makeAttr(console.textFg, 6));
    loadGlobalMap(console, game.settings.highlightMap);
}

void detectDisplay(Game& game) {
    if (game.os.terminal.isMonochrome()) setMonochromeMapping(game.console);
}

std::string normaliseCommandLine(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(' ');
    // "  timer=7 " has first = 2 and last = 8, so 7 characters are kept and the result is
    // "TIMER=7". A text of blanks alone has already returned empty, so both positions are valid
    // here.
    std::string result = text.substr(first, last - first + 1);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

void parseCommandLine(Game& game) {
    PlayState& play = game.play;
    const std::string& line = game.settings.commandLine;
    if (line.find("TIMER=") == std::string::npos) return;
    play.timedMode = true;
    char last = line.back();
    // The level is the line's last character: "TIMER=7" gives '7' - '0' = 7. A character that is
    // no digit gives 0, as "0" itself does, and 0 ends in the fatal message.
    play.skillLevel = std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : 0;
    if (play.skillLevel == 0) {
        fatalMessage(game.io, {"Timer Skill Level Not 1 - 9!!", "High Values = High Skill."});
    }
}

}  // namespace tessix
