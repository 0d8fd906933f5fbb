// The three progress lines at the bottom of the side panel: percent of the tiles HOME, net moves
// and efficiency, each exactly 14 characters wide.
#pragma once

#include <cstdint>
#include <string>

namespace tessix {

struct Game;
struct Board;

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

// Applies the completion rule, then writes the percent line.
void showPercent(Game& game);
// The percent, moves and efficiency lines, in that order.
void showProgress(Game& game);

}  // namespace tessix
