#include "play/Practice.h"

#include <cctype>
#include <string>

#include "app/Game.h"
#include "app/MainMenu.h"
#include "console/Input.h"
#include "display/BoardDrawing.h"
#include "play/PlayLoop.h"
#include "play/PracticeScramble.h"
#include "puzzle/SetUp.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int lettersSize = 5;

// Reads keys until one names a size or LETTRIKA, and echoes it.
void askSize(Game& game) {
    Settings& settings = game.settings;
    for (;;) {
        std::string key = waitKey(game);
        char ch = key.size() == 1 ? key[0] : '\0';
        bool size = ch >= '3' && ch <= '6';
        bool letters = ch == 'A' || ch == 'a';
        if (!size && !letters) {
            warble(game, 1000);
            continue;
        }
        printAt(game.console, settings.textFg, settings.textBg, 10, 67, key);
        waitSeconds(game, 2);
        if (size) {
            game.board.boardSize = ch - '0';
        } else {
            game.board.boardSize = lettersSize;
            game.play.missing = chooseMissingLetters(game.os.random);
            settings.lettersMode = true;
        }
        return;
    }
}

}  // namespace

void startPractice(Game& game) {
    Settings& settings = game.settings;
    setColours(game.console, settings.textFg, settings.textBg);
    clearScreen(game.console);
    settings.practiceMode = true;
    printAt(game.console, settings.textFg, settings.textBg, 10, 12,
            "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
    askSize(game);
    drawBoardFrame(game);
    setUpBoard(game.board, settings.lettersMode ? PuzzleKind::letters : PuzzleKind::practice,
               game.play.missing);
    drawBoard(game);
    if (settings.lettersMode) askMissingLetters(game);
    practiceScramble(game);
    playPuzzle(game);
    drawMainMenu(game);
    settings.practiceMode = false;
    // A game left with Home must not pass for a left game after the next one.
    settings.homeConfirmed = false;
}

void askMissingLetters(Game& game) {
    const Settings& settings = game.settings;
    printAt(game.console, settings.textFg, settings.textBg, 5, 55, "Missing letters are?");
    const std::string first(1, game.play.missing.firstChar());
    const std::string second(1, game.play.missing.secondChar());
    bool firstNamed = false, secondNamed = false;
    while (!firstNamed || !secondNamed) {
        std::string key = pollKey(game);
        if (key.empty()) {
            idle(game);
            continue;
        }
        if (key.size() == 1) {
            key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        }
        if (key == first) {
            firstNamed = true;
        } else if (key == second) {
            secondNamed = true;
        } else {
            warble(game, 1000);
        }
    }
    printAt(game.console, settings.textFg, settings.textBg, 5, 55, std::string(25, ' '));
}

}  // namespace tessix
