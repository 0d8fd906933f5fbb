#include "play/Practice.h"

#include <cctype>
#include <string>

#include "console/Input.h"
#include "display/BoardDrawing.h"
#include "play/PlayLoop.h"
#include "play/PracticeScramble.h"
#include "play/TimedRules.h"
#include "puzzle/SetUp.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int lettersSize = 5;

// Reads keys until one names a size or LETTRIKA, and echoes it.
void askSize(PlayContext& ctx) {
    for (;;) {
        std::string key = waitKey(ctx.io);
        char ch = key.size() == 1 ? key[0] : '\0';
        bool size = ch >= '3' && ch <= '6';
        bool letters = ch == 'A' || ch == 'a';
        if (!size && !letters) {
            warble(ctx.speaker, 1000);
            continue;
        }
        printText(ctx.console(), 10, 67, key);
        waitSeconds(ctx.io, 2);
        if (size) {
            ctx.board.boardSize = ch - '0';
            ctx.tiles = TileSet::numbers;
        } else {
            ctx.board.boardSize = lettersSize;
            ctx.play.missing = chooseMissingLetters(ctx.random);
            ctx.tiles = TileSet::letters;
        }
        return;
    }
}

}  // namespace

PlayOutcome startPractice(PlayContext& ctx) {
    ConsoleState& console = ctx.console();
    setColours(console, console.textFg, console.textBg);
    clearScreen(console);
    printText(console, 10, 12, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
    askSize(ctx);
    const bool letters = ctx.tiles == TileSet::letters;
    drawBoardFrame(console, ctx.board.boardSize);
    setUpBoard(ctx.board, letters ? PuzzleKind::letters : PuzzleKind::practice, ctx.play.missing);
    drawBoard(ctx.speaker, ctx.board, ctx.tiles);
    if (letters) askMissingLetters(ctx);
    practiceScramble(ctx);
    PracticeRules practice;
    TimedRules timed;
    PlayRules& rules = ctx.play.timedMode ? static_cast<PlayRules&>(timed) : practice;
    return playPuzzle(ctx, rules);
}

void askMissingLetters(PlayContext& ctx) {
    printText(ctx.console(), 5, 55, "Missing letters are?");
    const std::string first(1, ctx.play.missing.firstChar());
    const std::string second(1, ctx.play.missing.secondChar());
    bool firstNamed = false, secondNamed = false;
    while (!firstNamed || !secondNamed) {
        std::string key = pollKey(ctx.io);
        if (key.empty()) {
            idle(ctx.io);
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
            warble(ctx.speaker, 1000);
        }
    }
    printText(ctx.console(), 5, 55, std::string(25, ' '));
}

}  // namespace tessix
