// A challenge as the game holds it once its puzzle has been played, for the tests of what the end
// of the game shows and writes: the puzzle played is the one the archive on disk holds, with the
// moves made and their efficiency.
#pragma once

#include <string>

#include "challenge/ChallengeContext.h"
#include "support/GameHarness.h"

namespace tessix::testing {

struct FinishedChallenge {
    // Reads the archive and takes its puzzle of size n, in the half that starts at archiveBase,
    // as the one played.
    FinishedChallenge(GameHarness& h, Files& files, int n, std::string moves, int efficiency,
                      int archiveBase = 0);

    // The end of the game (finishChallenge), with the name typed and confirmed when it is asked
    // and a key for the table.
    void finish(const std::string& name = "Ann");

    GameHarness& h;
    int n;
    PlayContext play;
    ChallengeContext ctx;
};

}  // namespace tessix::testing
