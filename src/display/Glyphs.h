// The pictures of the board: the big number and letter glyphs of the tiles, the empty cell and
// the board frames, with the geometry that places them on the screen. The blocks are built once
// and never change.
#pragma once

#include <cstdint>

#include "console/Block.h"

namespace tessix {

// The colours of the board pictures.
constexpr std::uint8_t frameColour = 0x60;   // frame lines, black on brown
constexpr std::uint8_t slotColour = 0x70;    // inside an empty frame cell, black on light grey
constexpr std::uint8_t homeColour = 0x62;    // glyph of a HOME tile, green on brown
constexpr std::uint8_t normalColour = 0x6F;  // glyph of any other tile, bright white on brown
constexpr std::uint8_t holeColour = 0x07;    // the recess of the empty-cell block
// A HOME glyph on a monochrome screen, black on light grey: reverse video. The HOME colour
// would come out there as plain grey beside the bright white of the other tiles, a difference
// that block characters do not show where intensity is bold type, nor black text on white.
constexpr std::uint8_t monochromeHomeColour = 0x70;
constexpr std::uint8_t boardShadowColour = 0x08;
// Every glyph cell carries this index into the glyph's own map (where it is homeColour) or, in
// global map mode, into the global map (where it is normalColour).
constexpr std::uint8_t glyphColourIndex = 2;

constexpr int cellWidth = 8;
constexpr int cellHeight = 3;

// The colour map that draws a glyph in monochromeHomeColour.
const ColourMap& monochromeHomeMap();

// The 8 x 3 glyph of number v, 1..35, and of letter v, 1..26 (1 is A). They carry their own
// 20-entry colour map. A value without a glyph throws std::out_of_range.
const ScreenBlock& numberGlyph(int v);
const ScreenBlock& letterGlyph(int v);
// The recessed slot shown for the empty cell: fixed colours, no colour map.
const ScreenBlock& emptyCellBlock();
// The frame of an n x n board, n = 3..6, with its default place at row boardRowOffset(n) + 1,
// column boardColumnOffset(n) + 1. Every cell of it shows an empty slot.
const ScreenBlock& boardFrameBlock(int n);

// Smaller boards are moved towards the centre of the screen: 2 rows and 4 columns per size
// below 6. A size outside 3..6 throws std::out_of_range.
int boardRowOffset(int n);
int boardColumnOffset(int n);
// The top-left screen cell of the picture of board cell (r, c), both 1..n.
int cellScreenRow(int n, int r);
int cellScreenColumn(int n, int c);

}  // namespace tessix
