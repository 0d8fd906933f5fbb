/*
 * Turns the share of home tiles, the move count and the efficiency into side panel lines. The line
 * builders share one padding helper, so a shorter text wipes what a longer one left in the same
 * row.
 */
#include "play/Progress.h"

#include <cmath>

#include "app/Game.h"
#include "puzzle/Moves.h"

namespace tessix {

namespace {

// The text followed by four blanks, filled or cut to the field width.
std::string field(std::string text) {
    text += "    ";
    text.resize(progressWidth, ' ');
    return text;
}

void writeLine(Game& game, int row, const std::string& text) {
    printAt(game.console, game.settings.textFg, game.settings.textBg, row, progressColumn, text);
}

}  // namespace

std::string percentText(const Board& board) {
    // Rounding to hundredths of a percent first leaves only integer work: a pctDone of 0.9375
    // gives 9375, split into 93 and a fraction of 75.
    auto hundredths = static_cast<long>(std::nearbyint(static_cast<double>(board.pctDone) * 10000));
    std::string text = std::to_string(hundredths / 100);
    long fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        // A trailing zero is dropped, so a fraction of 50 prints as .5, while a fraction of 5
        // keeps its leading zero and prints as .05.
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string percentLine(const Board& board) {
    return field(percentText(board) + " % Done.");
}

std::string movesLine(std::int32_t moveCount) {
    return field(std::to_string(moveCount) + " Moves!");
}

std::string efficiencyLine(int efficiency) {
    return field(std::to_string(efficiency) + "% Effic.");
}

void showPercent(Game& game) {
    applyCompletionRule(game.board);
    writeLine(game, percentRow, percentLine(game.board));
}

void showProgress(Game& game) {
    showPercent(game);
    writeLine(game, movesRow, movesLine(game.moves.moveCount));
    writeLine(game, efficiencyRow, efficiencyLine(game.moves.efficiency));
}

}  // namespace tessix
