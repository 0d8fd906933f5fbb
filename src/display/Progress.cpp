/*
 * Builds the progress lines as text and prints them at a shared column. The text functions pass
 * their words through field, which gives them one width, so a shorter line printed later covers
 * all of a longer one.
 */
#include "display/Progress.h"

#include <cmath>

#include "console/Console.h"

namespace tessix {

namespace {

// The text followed by four blanks, filled or cut to the field width.
std::string field(std::string text) {
    // Text beyond 14 characters loses its end: seven digits with " Moves!" just fit, and an eighth
    // drops the "!".
    text += "    ";
    text.resize(progressWidth, ' ');
    return text;
}

void writeLine(ConsoleState& console, int row, const std::string& text) {
    printText(console, row, progressColumn, text);
}

}  // namespace

std::string percentText(const Board& board) {
    // Rounding happens once, in hundredths of a percent, so the digits come from integers: 0.9375
    // gives 9375, then 93 and 75, "93.75". A remainder of 5 gives ".05", and 50 gives ".5".
    auto hundredths = static_cast<long>(std::nearbyint(pctDone(board) * 10000));
    std::string text = std::to_string(hundredths / 100);
    long fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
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

void showPercent(ConsoleState& console, const Board& board) {
    writeLine(console, percentRow, percentLine(board));
}

void showProgress(ConsoleState& console, const Board& board, const MoveRecord& record) {
    showPercent(console, board);
    writeLine(console, movesRow, movesLine(record.moveCount));
    writeLine(console, efficiencyRow, efficiencyLine(record.efficiency));
}

void clearMovesAndEfficiency(ConsoleState& console) {
    const std::string blanks(progressWidth, ' ');
    writeLine(console, movesRow, blanks);
    writeLine(console, efficiencyRow, blanks);
}

}  // namespace tessix
