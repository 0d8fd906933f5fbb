/*
 * Puts a game into the state it has after a challenge and plays out the ending with scripted
 * answers. The constructor chooses the archive half before reading, because the puzzle and the
 * board are taken from it. finish scripts its keys first, since finishChallenge then runs to its
 * end on them.
 */
#include "support/FinishedChallenge.h"

#include "app/StartUp.h"
#include "challenge/Archive.h"
#include "challenge/ChallengePlay.h"
#include "console/Keys.h"
#include "formats/ArchiveFormat.h"
#include "puzzle/SetUp.h"

namespace tessix::testing {

FinishedChallenge::FinishedChallenge(GameHarness& harness, Files& files, int size,
                                     std::string moves, int efficiency, int archiveBase)
    : h(harness), n(size), play(h.game.playContext()), ctx{play, h.game.archive, files} {
    initSettings(h.game);
    h.game.archive.archiveBase = archiveBase;
    h.game.archive.otherArchiveBase = halfArchiveSize - archiveBase;
    readArchive(h.game.archive, files, h.game.io);
    ctx.challengeBoard = readPuzzle(h.game.archive, n);
    h.game.board = storedBoard(n, ctx.challengeBoard);
    // Counted before the string is moved away.
    h.game.moves.moveCount = static_cast<std::int32_t>(moves.size());
    h.game.moves.moveString = std::move(moves);
    h.game.moves.efficiency = efficiency;
}

// The name needs at least one character, since the first is scripted on its own.
void FinishedChallenge::finish(const std::string& name) {
    // After the two tones of the question; the table's key after its music.
    h.host.terminal.keyAt(h.host.clock.peek() + 2, keyChar(name.front()));
    for (std::size_t i = 1; i < name.size(); ++i) h.key(keyChar(name[i]), 0.3);
    // Eight characters fill the name and need no Enter; shorter names do.
    if (name.size() < 8) h.key(keyEnter, 0.3);
    h.key("y", 0.3);
    h.key("x", 60);
    finishChallenge(ctx, n);
}

}  // namespace tessix::testing
