#include "display/BoardDrawing.h"

#include "app/Game.h"
#include "display/Glyphs.h"
#include "play/Progress.h"
#include "puzzle/Moves.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

bool hasFrame(int n) {
    return n >= 3 && n <= maxBoardSize;
}

// The block for a cell value, or the unresolved run-time error when there is none.
const ScreenBlock& glyphFor(Game& game, int value) {
    bool letters = game.settings.lettersMode;
    int highest = letters ? 26 : 35;
    if (value < 1 || value > highest) runTimeError(game, noPictureError);
    return letters ? letterGlyph(value) : numberGlyph(value);
}

void showAtCell(Game& game, const ScreenBlock& block, int row, int col) {
    int n = game.board.boardSize;
    showBlock(game.console, block, cellScreenRow(n, row), cellScreenColumn(n, col));
}

}  // namespace

void drawBoardFrame(Game& game) {
    ConsoleState& console = game.console;
    int n = game.board.boardSize;
    clearScreen(console);
    if (!hasFrame(n)) runTimeError(game, noPictureError);
    console.shadow.on = true;
    console.shadow.attributeOnly = true;
    console.shadow.attr = boardShadowColour;
    console.shadow.width = 2;
    showBlock(console, boardFrameBlock(n));
    console.shadow.on = false;
}

void drawTile(Game& game, int row, int col, TileStyle style) {
    int value = game.board.board[row][col];
    game.sound.notePrefix = "MFMNT120L4";
    playTileNote(game, value);
    const ScreenBlock& glyph = glyphFor(game, value);
    // The glyphs' own map gives the HOME colour; the global map gives the normal colour.
    setGlobalMapMode(game.console, style == TileStyle::normal);
    showAtCell(game, glyph, row, col);
}

void drawEmptyCell(Game& game, int row, int col) {
    showAtCell(game, emptyCellBlock(), row, col);
}

void drawBoard(Game& game) {
    Board& board = game.board;
    int n = board.boardSize;
    recountHome(board);
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            if (board.board[row][col] == 0) {
                drawEmptyCell(game, row, col);
            } else {
                drawTile(game, row, col,
                         isHome(board, row, col) ? TileStyle::home : TileStyle::normal);
            }
        }
    }
    showPercent(game);
}

}  // namespace tessix
