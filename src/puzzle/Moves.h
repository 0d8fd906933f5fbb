// The four moves, the HOME count and the move record. A move is named by the direction in which
// a tile slides into the empty cell: move numbers 1..4 are the letters of "DLRU".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle/Board.h"

namespace tessix {

struct MoveDelta {
    int dRow;        // the step from the empty cell to the tile that moves, which is also
    int dCol;        // the step of the empty cell
    int screenRows;  // one cell on the screen
    int screenColumns;
};

// Indexed by move number; entry 0 is unused.
inline constexpr std::array<MoveDelta, 5> moveDeltas = {{
    {0, 0, 0, 0},
    {-1, 0, -4, 0},  // D: the tile above slides down
    {0, 1, 0, 9},    // L: the tile on the right slides left
    {0, -1, 0, -9},  // R: the tile on the left slides right
    {1, 0, 4, 0},    // U: the tile below slides up
}};

inline constexpr std::string_view moveLetters = "DLRU";
// At each position, the letter of the opposite move.
inline constexpr std::string_view inverseLetters = "URLD";

// The move number of a move letter, or 0.
int moveNumber(char letter);
bool isLegalMove(const Board& board, int moveIndex);

// The move number of an arrow key (Down 1, Left 2, Right 3, Up 4), or 0 for any other key.
int arrowMoveNumber(std::string_view key);
// For one of the four arrow keys: when its move is legal, sets lastMove to its letter and returns
// true; otherwise changes nothing.
bool tryArrowMove(const Board& board, MoveRecord& record, std::string_view key);

// What a move changed, for the layers that draw and sound it.
struct MoveChange {
    int tileRow;  // where the moved tile now stands (the old empty cell)
    int tileCol;
    int tile;
    bool tileHome;  // the moved tile stands HOME in its new cell
    int emptyRow;   // the new empty cell
    int emptyCol;
};

// Slides the tile of a legal move into the empty cell and keeps the HOME count.
MoveChange performMove(Board& board, int moveIndex);

// The move-record bookkeeping that follows a performed move or undo: the keystroke, the net
// path with its opposing-pair cancellation, and the efficiency.
void countMove(MoveRecord& record);

// When the last two letters of the path are opposite moves, removes both and lowers moveCount
// by 2.
std::string cancelOpposingPair(std::string path, std::int32_t& moveCount);

// Prepares the undo of the last move of the path: false when there is none.
bool prepareUndo(MoveRecord& record);

void resetMoveRecord(MoveRecord& record);

// moveCount / keystrokeCount in percent, to the nearest whole number with halves to even.
int efficiencyPercent(std::int32_t moveCount, std::int32_t keystrokeCount);

bool isHome(const Board& board, int row, int col);
// Counts the HOME tiles afresh.
void recountHome(Board& board);
// Sets the HOME count and the fraction it gives.
void setHomeCount(Board& board, int count);
// Every tile HOME makes the fraction exactly 1.
void applyCompletionRule(Board& board);
bool isSolved(const Board& board);

}  // namespace tessix
