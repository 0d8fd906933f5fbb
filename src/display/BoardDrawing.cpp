/*
 * Turns the state of a board into showBlock calls. drawBoard goes through drawCell, which picks
 * drawTile or drawEmptyCell, and both place their block with showAtCell. drawBoardFrame has to
 * come before the cells, since it clears the display and its block covers every cell. The colour
 * of a tile depends on the console's global map mode, which drawTile sets anew each time and
 * leaves set.
 */
#include "display/BoardDrawing.h"

#include "console/Console.h"
#include "console/Failure.h"
#include "console/Restore.h"
#include "display/Glyphs.h"
#include "display/Progress.h"

namespace tessix {

namespace {

bool hasFrame(int n) {
    return n >= 3 && n <= maxBoardSize;
}

// The block for a cell value, or the unresolved run-time error when there is none.
const ScreenBlock& glyphFor(TileSet tiles, int value) {
    bool letters = tiles == TileSet::letters;
    int highest = letters ? 26 : 35;
    // Checked ahead of the glyph functions, which would throw std::out_of_range instead of an
    // error carrying a code.
    if (value < 1 || value > highest) throw RunTimeError{errorCode::noPicture};
    return letters ? letterGlyph(value) : numberGlyph(value);
}

void showAtCell(ConsoleState& console, const ScreenBlock& block, int n, int row, int col,
                const ColourMap* map = nullptr) {
    showBlock(console, block, cellScreenRow(n, row), cellScreenColumn(n, col), map);
}

}  // namespace

// Uses the same position functions as the drawing, so a hit matches what is shown. For n = 6, cell
// (1, 1) covers rows 2 to 4 and columns 2 to 9; column 10 is a frame line and gives nothing.
std::optional<BoardCell> boardCellAt(int n, int row, int column) {
    if (!hasFrame(n)) return std::nullopt;
    for (int r = 1; r <= n; ++r) {
        const int top = cellScreenRow(n, r);
        if (row < top || row >= top + cellHeight) continue;
        for (int c = 1; c <= n; ++c) {
            const int left = cellScreenColumn(n, c);
            if (column >= left && column < left + cellWidth) return BoardCell{r, c};
        }
    }
    return std::nullopt;
}

void drawBoardFrame(ConsoleState& console, int n) {
    clearScreen(console);
    if (!hasFrame(n)) throw RunTimeError{errorCode::noPicture};
    // The shadow settings apply to this block alone; Restore puts the old ones back even when
    // showBlock throws.
    Restore shadow(console.shadow, {true, true, ' ', boardShadowColour, 2});
    showBlock(console, boardFrameBlock(n));
}

void drawTile(ConsoleState& console, const Board& board, TileSet tiles, int row, int col,
              TileStyle style) {
    const ScreenBlock& glyph = glyphFor(tiles, board.board[row][col]);
    // The glyphs' own map gives the HOME colour; the global map gives the normal colour.
    setGlobalMapMode(console, style == TileStyle::normal);
    // A null map leaves the glyph its own HOME colour; the replacement map is needed only for a
    // HOME tile in monochrome.
    const bool reversed = style == TileStyle::home && console.monochrome;
    showAtCell(console, glyph, board.boardSize, row, col,
               reversed ? &monochromeHomeMap() : nullptr);
}

void drawEmptyCell(ConsoleState& console, int n, int row, int col) {
    showAtCell(console, emptyCellBlock(), n, row, col);
}

void drawCell(ConsoleState& console, const Board& board, TileSet tiles, int row, int col) {
    if (board.board[row][col] == 0) {
        drawEmptyCell(console, board.boardSize, row, col);
    } else {
        drawTile(console, board, tiles, row, col,
                 isHome(board, row, col) ? TileStyle::home : TileStyle::normal);
    }
}

// The tile's value is read from the board at its new cell, so the move must already have been made
// on the board.
void drawMove(ConsoleState& console, const Board& board, TileSet tiles, const MoveChange& change) {
    drawTile(console, board, tiles, change.tile.row, change.tile.col,
             change.tileHome ? TileStyle::home : TileStyle::normal);
    drawEmptyCell(console, board.boardSize, change.empty.row, change.empty.col);
}

void drawBoard(ConsoleState& console, const Board& board, TileSet tiles) {
    for (int row = 1; row <= board.boardSize; ++row) {
        for (int col = 1; col <= board.boardSize; ++col) drawCell(console, board, tiles, row, col);
    }
    showPercent(console, board);
}

}  // namespace tessix
