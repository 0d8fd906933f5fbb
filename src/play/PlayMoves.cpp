#include "play/PlayMoves.h"

#include "app/Game.h"
#include "display/BoardDrawing.h"
#include "play/Progress.h"
#include "puzzle/Moves.h"
#include "sound/Sound.h"

namespace tessix {

void recordMove(Game& game) {
    MoveChange change = performMove(game.board, game.moves.moveIndex);
    drawTile(game, change.tileRow, change.tileCol,
             change.tileHome ? TileStyle::home : TileStyle::normal);
    drawEmptyCell(game, change.emptyRow, change.emptyCol);
    countMove(game.moves);
    showProgress(game);
}

void undoLastMove(Game& game) {
    if (!prepareUndo(game.moves)) {
        warble(game, 1000);
        return;
    }
    recordMove(game);
}

}  // namespace tessix
