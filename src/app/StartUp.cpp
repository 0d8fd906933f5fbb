#include "app/StartUp.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <stdexcept>

#include "app/Game.h"
#include "app/MainMenu.h"
#include "challenge/Archive.h"
#include "console/Input.h"
#include "pages/Pages.h"
#include "sound/Sound.h"

namespace tessix {

// The code reported for a failure the program has no name for.
constexpr int internalErrorCode = 51;

int runProgram(Game& game) {
    game.settings.soundOn = true;
    game.os.files.removeStaleTemporaries(archiveFileName);
    for (;;) {
        try {
            try {
                startUp(game);
            } catch (const std::bad_alloc&) {
                runTimeError(game, fileError::outOfMemory);
            } catch (const std::exception&) {
                runTimeError(game, internalErrorCode);
            }
            // A best-file handler cannot resume a failure that unwound this far.
            endProgram(game, 1);
        } catch (const RestartProgram&) {
            // The interrupted activity may have left the screen kit composing off screen.
            game.console.keyQueue.clear();
            game.console.target = Target::display;
            game.console.globalMapMode = false;
            game.console.shadow.on = false;
        } catch (const ProgramExit& exit) {
            return exit.status;
        }
    }
}

void startUp(Game& game) {
    showTitleScreen(game);
    waitKey(game);
    initSettings(game);
    installKeyTraps(game);
    detectDisplay(game);
    // The key codes are compile-time constants (console/Keys.h).
    readArchive(game);
    game.settings.commandLine = normaliseCommandLine(game.os.commandLine);
    if (!game.settings.commandLine.empty()) parseCommandLine(game);
    showHistoryPage(game);
    waitKey(game);
    playTune(game, 1);
    showDemoBoard(game);
    // Keys typed meanwhile stay queued for the main menu.
    waitSeconds(game, 8);
    mainMenu(game);
}

void initSettings(Game& game) {
    Settings& settings = game.settings;
    game.os.random.seed(game.os.clock.secondsSinceMidnight());
    settings.textFg = 15;
    settings.textBg = 1;
    setColours(game.console, settings.textFg, settings.textBg);
    fillTunes(game);
    settings.lettersMode = false;
    settings.timedMode = false;
    game.moves.moveLetters = "DLRU";
    game.moves.inverseLetters = "URLD";
    game.moves.moveString.clear();
    settings.newRank = 0;
    game.archive.archiveBase = 0;
    game.archive.otherArchiveBase = halfArchiveSize;
    settings.highlightMap.fill(makeAttr(settings.textFg, 6));
    loadGlobalMap(game.console, settings.highlightMap);
}

void detectDisplay(Game& game) {
    if (game.os.terminal.isMonochrome()) setMonochromeMapping(game.console);
}

std::string normaliseCommandLine(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(' ');
    std::string result = text.substr(first, last - first + 1);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

void parseCommandLine(Game& game) {
    Settings& settings = game.settings;
    const std::string& line = settings.commandLine;
    if (line.find("TIMER=") == std::string::npos) return;
    settings.timedMode = true;
    char last = line.back();
    settings.skillLevel = std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : 0;
    if (settings.skillLevel == 0) {
        fatalMessage(game, {"Timer Skill Level Not 1 - 9!!", "High Values = High Skill."});
    }
}

}  // namespace tessix
