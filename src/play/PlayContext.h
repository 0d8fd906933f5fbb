// The parts of the game that one puzzle's play works with.
#pragma once

#include "console/Io.h"
#include "display/BoardDrawing.h"
#include "play/PlayState.h"
#include "puzzle/Board.h"
#include "puzzle/MoveRecord.h"
#include "puzzle/RandomSource.h"
#include "sound/Speaker.h"

namespace tessix {

struct PlayContext {
    Io& io;
    Speaker& speaker;
    Board& board;
    MoveRecord& moves;
    PlayState& play;
    RandomSource& random;
    // The glyphs of the puzzle being played.
    TileSet tiles = TileSet::numbers;

    ConsoleState& console() { return io.console; }
    SoundState& sound() { return speaker.sound; }
};

}  // namespace tessix
