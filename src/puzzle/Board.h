// The one puzzle state and its move record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessix {

constexpr int maxBoardSize = 6;

struct Board {
    int boardSize = 4;
    // Indexed [row][col] with rows and columns 1..6; index 0 is unused. 0 is the empty cell.
    std::array<std::array<int, maxBoardSize + 1>, maxBoardSize + 1> board{};
    std::array<std::array<int, maxBoardSize + 1>, maxBoardSize + 1> homeBoard{};
    int emptyRow = 0;
    int emptyCol = 0;
    float pctDone = 0;
    int movedTileRow = 0;
    int movedTileCol = 0;
    // The stored form of a position: boardSize squared bytes of 128 + the cell value.
    std::string challengeBoard;
    int lastScrambleDir = 0;
};

struct MoveRecord {
    std::int32_t moveCount = 0;
    std::int16_t keystrokeCount = 0;
    std::string moveString;
    std::string moveLetters = "DLRU";
    std::string inverseLetters = "URLD";
};

}  // namespace tessix
