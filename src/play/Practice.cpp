/*
 * Takes a practice puzzle from the size prompt to the end of play. The answer decides the tile set
 * and the board size, and the ordered board is shown before it is mixed, with the letters question
 * asked in between. The scramble must come before play, because the timed rules work out their
 * allowance from the seconds it took.
 */
#include "play/Practice.h"

#include <cctype>
#include <string>

#include "console/Input.h"
#include "display/BoardDrawing.h"
#include "play/BoardShow.h"
#include "play/PlayLoop.h"
#include "play/PracticeScramble.h"
#include "play/TimedRules.h"
#include "puzzle/SetUp.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

// Reads keys until one names a size or LETTRIKA, and echoes it. Returns the size; for LETTRIKA
// the missing letters are drawn.
int askSize(PlayContext& ctx) {
    for (;;) {
        const char ch = static_cast<char>(waitKey(ctx.io).plainCharacter());
        bool size = ch >= '3' && ch <= '6';
        bool letters = ch == 'A' || ch == 'a';
        if (!size && !letters) {
            warble(ctx.speaker, 1000);
            continue;
        }
        printText(ctx.console(), 10, 67, std::string(1, ch));
        waitSeconds(ctx.io, 2);
        if (size) {
            ctx.tiles = TileSet::numbers;
            return ch - '0';
        }
        ctx.play.missing = chooseMissingLetters(ctx.random);
        ctx.tiles = TileSet::letters;
        return lettersBoardSize;
    }
}

}  // namespace

PlayOutcome startPractice(PlayContext& ctx) {
    ConsoleState& console = ctx.console();
    setColours(console, console.textFg, console.textBg);
    clearScreen(console);
    printText(console, 10, 12, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
    const int n = askSize(ctx);
    const bool letters = ctx.tiles == TileSet::letters;
    drawBoardFrame(console, n);
    ctx.board = letters ? lettersBoard(ctx.play.missing) : solvedBoard(n);
    showBoard(ctx);
    if (letters) askMissingLetters(ctx);
    practiceScramble(ctx);
    PracticeRules practice;
    TimedRules timed;
    // Both rule objects live in this frame until playPuzzle returns, so the reference stays valid.
    // The cast gives the two arms a common base type; without it the conditional would not
    // compile.
    PlayRules& rules = ctx.play.timedMode ? static_cast<PlayRules&>(timed) : practice;
    return playPuzzle(ctx, rules);
}

void askMissingLetters(PlayContext& ctx) {
    printText(ctx.console(), 5, 55, "Missing letters are?");
    const char first = ctx.play.missing.firstChar();
    const char second = ctx.play.missing.secondChar();
    bool firstNamed = false, secondNamed = false;
    // Naming the same letter again sets a flag that is already set and makes no sound, so the loop
    // goes on until both flags are true.
    while (!firstNamed || !secondNamed) {
        auto key = pollKey(ctx.io);
        if (!key) {
            idle(ctx.io);
            continue;
        }
        const char c = static_cast<char>(std::toupper(key->plainCharacter()));
        // Zero is turned away before the comparisons, so it never counts as a named letter.
        if (c == 0) {
            warble(ctx.speaker, 1000);
        } else if (c == first) {
            firstNamed = true;
        } else if (c == second) {
            secondNamed = true;
        } else {
            warble(ctx.speaker, 1000);
        }
    }
    // The 25 blanks cover the 20 characters of the question.
    printText(ctx.console(), 5, 55, std::string(25, ' '));
}

}  // namespace tessix
