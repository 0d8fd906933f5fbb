// Putting the board on the screen: the frame of the current size, one tile, the empty cell and
// the whole board. A tile's note sounds before its glyph is shown.
#pragma once

namespace tessix {

struct Game;

enum class TileStyle { home, normal };

// The code reported for a picture that does not exist (a size or cell value without a block).
constexpr int noPictureError = 9;

// Clears the screen in the current colours and shows the frame with its drop shadow.
void drawBoardFrame(Game& game);
// Sounds the tile's note (with sound on), then shows its number or letter glyph at board cell
// (row, col) in the HOME or the normal colour.
void drawTile(Game& game, int row, int col, TileStyle style);
void drawEmptyCell(Game& game, int row, int col);
// Redraws every cell in reading order, counting the HOME tiles, then shows the percent line.
void drawBoard(Game& game);

}  // namespace tessix
