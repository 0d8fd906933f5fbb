// The one place where the solver meets the game's board model.
#include "solver/Replay.h"

#include "puzzle/Board.h"
#include "puzzle/Moves.h"
#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"

namespace tessix::solver {

// An empty move string passes only when the position is HOME already; an unknown letter or a
// refused move ends the replay with false.
bool replaySolves(const Position& position, const std::string& moves) {
    const int n = position.size;
    // The range of n is tested first, so a negative or huge size never reaches the product n * n.
    if (n < 1 || n > maxBoardSize || position.cells.size() != static_cast<std::size_t>(n * n)) {
        return false;
    }
    std::string stored;
    for (std::uint8_t value : position.cells) {
        stored += static_cast<char>(boardStringOffset + value);
    }
    Board board = storedBoard(n, stored);
    if (board.emptyRow == 0) return false;
    MoveRecord record;
    for (char letter : moves) {
        auto move = moveFromLetter(letter);
        if (!move || !applyMove(board, record, *move)) return false;
    }
    return isSolved(board);
}

}  // namespace tessix::solver
