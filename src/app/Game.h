// All program-wide state, grouped by subsystem. The game owns every part and hands each function
// the parts it needs, so each test starts from a fresh game.
#pragma once

#include "app/Settings.h"
#include "challenge/ArchiveState.h"
#include "console/Console.h"
#include "console/Events.h"
#include "console/Input.h"
#include "console/Io.h"
#include "platform/Platform.h"
#include "play/PlayContext.h"
#include "play/PlayState.h"
#include "puzzle/Board.h"
#include "puzzle/MoveRecord.h"
#include "puzzle/RandomSource.h"
#include "sound/Player.h"
#include "sound/SoundState.h"
#include "sound/Speaker.h"

namespace tessix {

// The platform's generator as the puzzle model takes its chance.
class PlatformRandom : public RandomSource {
public:
    explicit PlatformRandom(Random& random) : random_(random) {}
    double next() override { return random_.next(); }

private:
    Random& random_;
};

struct Game {
    Game(Platform& platform, Player& musicPlayer) : os(platform), player(musicPlayer) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& os;
    Player& player;

    Settings settings;
    Events events;
    ConsoleState console;
    SoundState sound;
    Board board;
    MoveRecord moves;
    ArchiveState archive;
    PlayState play;

    PlatformRandom random{os.random};
    Io io{os.terminal, os.clock, console, events};
    Speaker speaker{player, sound,
                    SoundWaits{os.clock, [this](MonoTime until) { waitUntil(io, until); },
                               [this](double seconds) { waitSeconds(io, seconds); }}};

    PlayContext playContext(TileSet tiles = TileSet::numbers) {
        return {io, speaker, board, moves, play, random, tiles};
    }
};

}  // namespace tessix
