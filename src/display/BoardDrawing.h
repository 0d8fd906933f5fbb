// Putting the board on the screen: the frame of the current size, one tile, the empty cell, a
// move and the whole board. Drawing only draws: the notes that go with it are the play layer's.
#pragma once

#include <optional>

#include "puzzle/Board.h"
#include "puzzle/Moves.h"

namespace tessix {

struct ConsoleState;

enum class TileStyle { home, normal };
// The glyphs the tiles are drawn with: numbers, or the letters of LETTRIKA.
enum class TileSet { numbers, letters };

// The board cell whose picture holds the screen cell (row, column) on an n x n board; nothing
// on the frame's lines and off the board.
std::optional<BoardCell> boardCellAt(int n, int row, int column);

// Clears the screen in the current colours and shows the frame of an n x n board with its drop
// shadow.
void drawBoardFrame(ConsoleState& console, int n);
// Shows the number or letter glyph of the tile at board cell (row, col) in the HOME or the
// normal colour.
void drawTile(ConsoleState& console, const Board& board, TileSet tiles, int row, int col,
              TileStyle style);
void drawEmptyCell(ConsoleState& console, int n, int row, int col);
// The cell as it stands: its tile, HOME or not, or the empty cell.
void drawCell(ConsoleState& console, const Board& board, TileSet tiles, int row, int col);
// The two cells a move changed: the moved tile, then the empty cell.
void drawMove(ConsoleState& console, const Board& board, TileSet tiles, const MoveChange& change);
// Every cell in reading order, then the percent line.
void drawBoard(ConsoleState& console, const Board& board, TileSet tiles);

}  // namespace tessix
