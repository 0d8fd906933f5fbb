#include "play/ChallengePlay.h"

#include "app/Game.h"
#include "challenge/Archive.h"
#include "display/BoardDrawing.h"
#include "play/Progress.h"
#include "puzzle/Moves.h"
#include "puzzle/SetUp.h"

namespace tessix {

void loadStoredBoard(Game& game) {
    int n = game.board.boardSize;
    game.board.challengeBoard = readPuzzle(game, n);
    // A board without exactly one empty cell would leave the empty cell's place undefined.
    if (!isValidStoredBoard(game.board.challengeBoard, n)) {
        fatalMessage(game, {"Invalid Scramble!!"});
    }
}

void resetChallenge(Game& game) {
    const Settings& settings = game.settings;
    loadStoredBoard(game);
    setUpBoard(game.board, PuzzleKind::challenge);
    drawBoard(game);
    const std::string blanks(progressWidth, ' ');
    printAt(game.console, settings.textFg, settings.textBg, movesRow, progressColumn, blanks);
    printAt(game.console, settings.textFg, settings.textBg, efficiencyRow, progressColumn, blanks);
    resetMoveRecord(game.moves);
}

// The challenge flow brings the top-ten mark and the review; until then a challenge shows no
// mark and refuses nothing.
void showTopTenThreshold(Game&) {}

void requestReview(Game&) {}

std::string replayStep(Game& game) {
    game.play.reviewMode = false;
    return {};
}

}  // namespace tessix
