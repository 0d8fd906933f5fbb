// The three progress lines at the bottom of the side panel: percent of the tiles HOME, net moves
// and efficiency, each exactly 14 characters wide.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/Board.h"
#include "puzzle/MoveRecord.h"

namespace tessix {

struct ConsoleState;

constexpr int progressColumn = 65;
constexpr int percentRow = 22;
constexpr int movesRow = 23;
constexpr int efficiencyRow = 24;
constexpr int progressWidth = 14;

// The percent of the board HOME in its shortest form, to two decimals: "100", "93.75", "4".
std::string percentText(const Board& board);
std::string percentLine(const Board& board);
std::string movesLine(std::int32_t moveCount);
std::string efficiencyLine(int efficiency);

void showPercent(ConsoleState& console, const Board& board);
// The percent, moves and efficiency lines, in that order.
void showProgress(ConsoleState& console, const Board& board, const MoveRecord& record);
// Blanks over the moves and efficiency lines.
void clearMovesAndEfficiency(ConsoleState& console);

}  // namespace tessix
