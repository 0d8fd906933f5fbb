// What a challenge works with beyond a puzzle's play: the archive in memory (with topTen and the
// place newRank the last result took), the files it is kept in, and the puzzle being played.
#pragma once

#include <string>

#include "challenge/ArchiveState.h"
#include "platform/Platform.h"
#include "play/PlayContext.h"

namespace tessix {

struct ChallengeContext {
    PlayContext& play;
    ArchiveState& archive;
    Files& files;
    // The challenge's starting position as the archive holds it (n * n bytes of 128 + the cell
    // value): unchanged while it is played, the puzzle's key in the best file, and the new
    // position once a renewal has made one.
    std::string challengeBoard = {};

    Io& io() { return play.io; }
    Speaker& speaker() { return play.speaker; }
    ConsoleState& console() { return play.io.console; }
    Board& board() { return play.board; }
};

}  // namespace tessix
