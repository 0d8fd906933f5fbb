// All program-wide state, grouped by subsystem. Every procedure reaches it through one Game
// passed by reference, so each test starts from a fresh game.
#pragma once

#include "app/Errors.h"
#include "app/Events.h"
#include "app/Settings.h"
#include "challenge/ArchiveState.h"
#include "console/Console.h"
#include "platform/Platform.h"
#include "play/PlayState.h"
#include "puzzle/Board.h"
#include "sound/Player.h"
#include "sound/SoundState.h"

namespace tessix {

struct Game {
    Game(Platform& platform, Player& musicPlayer) : os(platform), player(musicPlayer) {}

    Platform& os;
    Player& player;

    Settings settings;
    Events events;
    ErrorState errors;
    ConsoleState console;
    SoundState sound;
    Board board;
    MoveRecord moves;
    ArchiveState archive;
    PlayState play;
};

}  // namespace tessix
