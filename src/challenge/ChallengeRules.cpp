/*
 * Adds the challenge's own behaviour to the play of a puzzle: the reset to the stored scramble and
 * the replay of a saved solution. requestReview only loads the move letters; scriptedStep then
 * hands out one move per call while reviewMode_ and bestFound_ are both set. When the letters run
 * out, replayStep clears both flags and resets the puzzle, which returns play to the keyboard.
 */
#include "challenge/ChallengeRules.h"

#include "challenge/Archive.h"
#include "challenge/Review.h"
#include "challenge/TopTenScreens.h"
#include "console/Failure.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "display/Progress.h"
#include "display/SidePanel.h"
#include "play/BoardShow.h"
#include "puzzle/MovePacking.h"
#include "puzzle/SetUp.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int messageRow = 20;

// blanks has to cover the text or its end stays on screen: "Reset then Review!" has 18 characters
// and is wiped with 20.
void showForThreeSeconds(PlayContext& ctx, const std::string& text, std::size_t blanks) {
    printText(ctx.console(), messageRow, messageColumn, text);
    waitSeconds(ctx.io, 3);
    printText(ctx.console(), messageRow, messageColumn, std::string(blanks, ' '));
}

}  // namespace

void loadStoredBoard(ChallengeContext& ctx, int n) {
    ctx.challengeBoard = readPuzzle(ctx.archive, n);
    // A board without exactly one empty cell would leave the empty cell's place undefined.
    if (!isValidStoredBoard(ctx.challengeBoard, n)) fatalMessage(ctx.io(), {"Invalid Scramble!!"});
    ctx.board() = storedBoard(n, ctx.challengeBoard);
}

void ChallengeRules::start(PlayContext& ctx) {
    showTopTenThreshold(ctx);
    reviewMode_ = false;
    bestFound_ = false;
    replayMoves_.clear();
}

std::optional<ScriptedStep> ChallengeRules::scriptedStep(PlayContext& ctx) {
    if (!(reviewMode_ && bestFound_)) return std::nullopt;
    return replayStep(ctx);
}

// True means the key was dealt with here, even when a review is refused; false leaves it to the
// caller.
bool ChallengeRules::onKey(PlayContext& ctx, const KeyPress& key) {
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

// Takes the scramble from the archive in memory without reading the file, so a change made there
// meanwhile does not swap the puzzle.
void ChallengeRules::resetChallenge(PlayContext& ctx) {
    loadStoredBoard(challenge_, ctx.board.boardSize);
    showBoard(ctx);
    clearMovesAndEfficiency(ctx.console());
    resetMoveRecord(ctx.moves);
}

void ChallengeRules::showTopTenThreshold(PlayContext& ctx) {
    // Entry 9 is the tenth place, so the table must be loaded before play starts.
    printText(ctx.console(), 16, messageColumn, topTenThresholdLine(challenge_.archive.topTen[9]));
}

void ChallengeRules::requestReview(PlayContext& ctx) {
    reviewMode_ = reviewAllowed(challenge_.archive, ctx.moves);
    // The saved moves fit only the untouched scramble, so a game with moves made has to be reset
    // first.
    if (ctx.moves.moveCount != 0) {
        showForThreeSeconds(ctx, "Reset then Review!", 20);
    } else if (replayMoves_.empty() && reviewMode_) {
        auto record = loadBestSolution(ctx, challenge_.files, challenge_.challengeBoard);
        bestFound_ = record.has_value();
        if (!bestFound_) {
            reviewMode_ = false;
            return;
        }
        auto moves = unpackMoves(record->packedMoves);
        if (!moves) fatalMessage(ctx.io, {"Corrupt Best file!!"});
        replayMoves_ = *moves;
    } else {
        warble(ctx.speaker, 1000);
        showForThreeSeconds(ctx, "Ten Trials Needed!", 18);
    }
}

ScriptedStep ChallengeRules::replayStep(PlayContext& ctx) {
    // A letter that stands for no move is dropped and the next one tried at once, without the
    // half-second wait.
    while (!replayMoves_.empty()) {
        auto move = moveFromLetter(replayMoves_.front());
        replayMoves_.erase(0, 1);
        if (!move) continue;
        waitSeconds(ctx.io, 0.5);
        return {*move};
    }
    reviewMode_ = false;
    bestFound_ = false;
    playTune(ctx.speaker, 1);
    waitMusicDone(ctx.speaker);
    for (int row = 18; row <= 20; ++row) {
        printText(ctx.console(), row, messageColumn, std::string(20, ' '));
    }
    // The final position stays on view until a press; only then is the scramble put back.
    waitPress(ctx.io);
    resetChallenge(ctx);
    return {};
}

}  // namespace tessix
