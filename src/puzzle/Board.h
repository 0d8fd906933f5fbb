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
    // The fraction of the cells holding their HOME tile: homeCount / boardSize², and exactly 1
    // once the completion rule has seen every tile HOME.
    float pctDone = 0;
    int homeCount = 0;
    int movedTileRow = 0;
    int movedTileCol = 0;
    // The stored form of a position: boardSize squared bytes of 128 + the cell value.
    std::string challengeBoard;
    int lastScrambleDir = 0;
};

struct MoveRecord {
    std::int32_t moveCount = 0;
    // Every legal move key and every undo. 32 bits, so that a long game never overflows it.
    std::int32_t keystrokeCount = 0;
    std::string moveString;
    std::string moveLetters = "DLRU";
    std::string inverseLetters = "URLD";
    char lastMove = 0;  // the letter of the move being made, or being taken back
    int moveIndex = 0;  // the move number to perform next, 1..4
    bool undoFlag = false;
    int efficiency = 0;  // percent
};

}  // namespace tessix
