// Applying moves to the board and the move record. Every way a tile moves goes through here: the
// play loop, a replay of stored moves, the challenge reset and the scramble. Nothing here draws or
// sounds: the returned change tells the layers above what to redraw and which note to play.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/MoveRecord.h"

namespace tessix {

// What one move changed.
struct MoveChange {
    Move move;        // the move made (for an undo, the opposite of the move taken back)
    BoardCell tile;   // where the moved tile now stands: the old empty cell
    BoardCell empty;  // the new empty cell
    int tileValue;    // the tile that moved
    bool tileHome;    // it stands HOME in its new cell
    int homeCount;    // tiles HOME after the move
    bool undo;        // it took back the last move of the path
    bool cancelled;   // it cancelled the move before it, taking both out of the path
};

inline bool isLegal(const Board& board, Move move) {
    Step step = emptyStep(move);
    int row = board.emptyRow + step.dRow;
    int col = board.emptyCol + step.dCol;
    return row >= 1 && row <= board.boardSize && col >= 1 && col <= board.boardSize;
}

// Slides the tile of a legal move into the empty cell and keeps the HOME count; no record. Inline,
// since the scramble makes hundreds of millions of them.
inline MoveChange slideTile(Board& board, Move move) {
    Step step = emptyStep(move);
    BoardCell tileCell{board.emptyRow, board.emptyCol};
    BoardCell empty{tileCell.row + step.dRow, tileCell.col + step.dCol};
    int tile = board.board[empty.row][empty.col];
    board.board[tileCell.row][tileCell.col] = tile;
    board.board[empty.row][empty.col] = 0;
    board.emptyRow = empty.row;
    board.emptyCol = empty.col;
    bool homeNow = tile == board.homeBoard[tileCell.row][tileCell.col];
    bool homeBefore = tile == board.homeBoard[empty.row][empty.col];
    board.homeCount += homeNow ? 1 : homeBefore ? -1 : 0;
    return {move, tileCell, empty, tile, homeNow, board.homeCount, false, false};
}

// A legal move, recorded: the keystroke, the path with its opposing-pair cancellation, the
// efficiency. Nothing when the move has no tile to slide.
std::optional<MoveChange> applyMove(Board& board, MoveRecord& record, Move move);

// Takes back the last move of the path by its opposite, counting a keystroke. Nothing when the
// path is empty.
std::optional<MoveChange> undoMove(Board& board, MoveRecord& record);

// The moves that bring the empty cell to `cell` when it stands in the empty cell's row or
// column: that tile and those between it and the empty cell slide toward the empty cell, the
// nearest first. None for the empty cell itself or a cell off its row and column.
std::vector<Move> slideMoves(const Board& board, BoardCell cell);

// Applies move letters in order as if they were typed: a letter that is not a move, or a move
// without a tile, is passed over. Returns the number of moves applied.
int replayMoves(Board& board, MoveRecord& record, std::string_view letters);

}  // namespace tessix
