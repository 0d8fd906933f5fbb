#include "challenge/ChallengeRules.h"

#include "challenge/Archive.h"
#include "challenge/TopTenScreens.h"
#include "console/Failure.h"
#include "console/Keys.h"
#include "display/BoardDrawing.h"
#include "display/Progress.h"
#include "puzzle/SetUp.h"
#include "sound/Sound.h"

namespace tessix {

void loadStoredBoard(const ArchiveState& archive, Io& io, Board& board) {
    int n = board.boardSize;
    board.challengeBoard = readPuzzle(archive, n);
    // A board without exactly one empty cell would leave the empty cell's place undefined.
    if (!isValidStoredBoard(board.challengeBoard, n)) fatalMessage(io, {"Invalid Scramble!!"});
}

void ChallengeRules::start(PlayContext& ctx) {
    showTopTenThreshold(ctx);
}

bool ChallengeRules::onKey(PlayContext& ctx, const std::string& key) {
    if (key == keyEsc) {
        resetChallenge(ctx);
        return true;
    }
    if (key == keyCtrlF10) {
        requestReview(ctx);
        return true;
    }
    return false;
}

void ChallengeRules::resetChallenge(PlayContext& ctx) {
    loadStoredBoard(archive_, ctx.io, ctx.board);
    setUpBoard(ctx.board, PuzzleKind::challenge);
    drawBoard(ctx.speaker, ctx.board, ctx.tiles);
    clearMovesAndEfficiency(ctx.console());
    resetMoveRecord(ctx.moves);
}

void ChallengeRules::showTopTenThreshold(PlayContext& ctx) {
    printText(ctx.console(), 16, 60, topTenThresholdLine(archive_.topTen[9]));
}

// The stored best solutions bring the review; until then there is none to show.
void ChallengeRules::requestReview(PlayContext& ctx) {
    warble(ctx.speaker, 1000);
}

}  // namespace tessix
