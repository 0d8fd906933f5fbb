// What a challenge works with beyond a puzzle's play: the archive in memory, the files it is kept
// in, and the place the last result took.
#pragma once

#include "challenge/ArchiveState.h"
#include "platform/Platform.h"
#include "play/PlayContext.h"

namespace tessix {

struct ChallengeContext {
    PlayContext& play;
    ArchiveState& archive;
    Files& files;
    // The place (1..10) the last result took in the size's table, or 0.
    int& newRank;

    Io& io() { return play.io; }
    Speaker& speaker() { return play.speaker; }
    ConsoleState& console() { return play.io.console; }
    Board& board() { return play.board; }
};

}  // namespace tessix
