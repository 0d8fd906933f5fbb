/*
 * Sounds and draws tiles from the state in the context, either the whole board or the one move
 * just described by a MoveChange.
 */
#include "play/BoardShow.h"

#include <string_view>

#include "display/BoardDrawing.h"
#include "display/Progress.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

// A tile drawn: a quarter note at tempo 120, half a second.
constexpr std::string_view drawnTileNote = "MFMNT120L4";

}  // namespace

void showBoard(PlayContext& ctx) {
    const Board& board = ctx.board;
    // Rows and columns count from 1 to boardSize inclusive; index 0 is not visited.
    for (int row = 1; row <= board.boardSize; ++row) {
        for (int col = 1; col <= board.boardSize; ++col) {
            const int value = board.board[row][col];
            // Value 0 is the empty cell: it has no note but is still drawn.
            if (value != 0) playTileNote(ctx.speaker, value, drawnTileNote);
            drawCell(ctx.console(), board, ctx.tiles, row, col);
        }
    }
    showPercent(ctx.console(), board);
}

void showMove(PlayContext& ctx, const MoveChange& change) {
    playTileNote(ctx.speaker, change.tileValue, drawnTileNote);
    drawMove(ctx.console(), ctx.board, ctx.tiles, change);
}

}  // namespace tessix
