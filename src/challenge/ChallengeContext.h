// What a challenge works with beyond a puzzle's play: the archive in memory (with topTen and the
// place newRank the last result took) and the files it is kept in.
#pragma once

#include "challenge/ArchiveState.h"
#include "platform/Platform.h"
#include "play/PlayContext.h"

namespace tessix {

struct ChallengeContext {
    PlayContext& play;
    ArchiveState& archive;
    Files& files;

    Io& io() { return play.io; }
    Speaker& speaker() { return play.speaker; }
    ConsoleState& console() { return play.io.console; }
    Board& board() { return play.board; }
};

}  // namespace tessix
