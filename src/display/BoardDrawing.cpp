#include "display/BoardDrawing.h"

#include "console/Failure.h"
#include "console/Restore.h"
#include "display/Glyphs.h"
#include "display/Progress.h"
#include "sound/Sound.h"
#include "sound/Speaker.h"

namespace tessix {

namespace {

bool hasFrame(int n) {
    return n >= 3 && n <= maxBoardSize;
}

// The block for a cell value, or the unresolved run-time error when there is none.
const ScreenBlock& glyphFor(TileSet tiles, int value) {
    bool letters = tiles == TileSet::letters;
    int highest = letters ? 26 : 35;
    if (value < 1 || value > highest) throw RunTimeError{noPictureError};
    return letters ? letterGlyph(value) : numberGlyph(value);
}

void showAtCell(ConsoleState& console, const ScreenBlock& block, int n, int row, int col,
                const ColourMap* map = nullptr) {
    showBlock(console, block, cellScreenRow(n, row), cellScreenColumn(n, col), map);
}

}  // namespace

void drawBoardFrame(ConsoleState& console, int n) {
    clearScreen(console);
    if (!hasFrame(n)) throw RunTimeError{noPictureError};
    Restore shadow(console.shadow, {true, true, ' ', boardShadowColour, 2});
    showBlock(console, boardFrameBlock(n));
}

void drawTile(Speaker& speaker, const Board& board, TileSet tiles, int row, int col,
              TileStyle style) {
    int value = board.board[row][col];
    speaker.sound.notePrefix = "MFMNT120L4";
    playTileNote(speaker, value);
    const ScreenBlock& glyph = glyphFor(tiles, value);
    ConsoleState& console = speaker.io.console;
    // The glyphs' own map gives the HOME colour; the global map gives the normal colour.
    setGlobalMapMode(console, style == TileStyle::normal);
    const bool reversed = style == TileStyle::home && console.monochrome;
    showAtCell(console, glyph, board.boardSize, row, col,
               reversed ? &monochromeHomeMap() : nullptr);
}

void drawEmptyCell(ConsoleState& console, int n, int row, int col) {
    showAtCell(console, emptyCellBlock(), n, row, col);
}

void drawMove(Speaker& speaker, const Board& board, TileSet tiles, const MoveChange& change) {
    drawTile(speaker, board, tiles, change.tile.row, change.tile.col,
             change.tileHome ? TileStyle::home : TileStyle::normal);
    drawEmptyCell(speaker.io.console, board.boardSize, change.empty.row, change.empty.col);
}

void drawBoard(Speaker& speaker, Board& board, TileSet tiles) {
    int n = board.boardSize;
    recountHome(board);
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            if (board.board[row][col] == 0) {
                drawEmptyCell(speaker.io.console, n, row, col);
            } else {
                drawTile(speaker, board, tiles, row, col,
                         isHome(board, row, col) ? TileStyle::home : TileStyle::normal);
            }
        }
    }
    showPercent(speaker.io.console, board);
}

}  // namespace tessix
