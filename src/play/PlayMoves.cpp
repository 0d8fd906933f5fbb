/*
 * Passes a move or an undo to the puzzle model and redraws only when the model reports a change,
 * so the cells and the progress lines follow the board together.
 */
#include "play/PlayMoves.h"

#include "display/Progress.h"
#include "play/BoardShow.h"
#include "puzzle/Moves.h"
#include "sound/Sound.h"

namespace tessix {

static void show(PlayContext& ctx, const MoveChange& change) {
    showMove(ctx, change);
    showProgress(ctx.console(), ctx.board, ctx.moves);
}

bool makeMove(PlayContext& ctx, Move move) {
    auto change = applyMove(ctx.board, ctx.moves, move);
    if (change) show(ctx, *change);
    return change.has_value();
}

void undoLastMove(PlayContext& ctx) {
    auto change = undoMove(ctx.board, ctx.moves);
    if (!change) {
        warble(ctx.speaker, 1000);
        return;
    }
    show(ctx, *change);
}

}  // namespace tessix
