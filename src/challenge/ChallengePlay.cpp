#include "challenge/ChallengePlay.h"

#include <string>

#include "challenge/Archive.h"
#include "challenge/ChallengeRules.h"
#include "challenge/Renewal.h"
#include "challenge/TopTenScreens.h"
#include "display/BoardDrawing.h"
#include "display/SidePanel.h"
#include "play/BoardShow.h"
#include "play/PlayLoop.h"

namespace tessix {

void playChallenge(ChallengeContext& ctx, int n) {
    ConsoleState& console = ctx.console();
    setColours(console, console.textFg, console.textBg);
    clearScreen(console);
    printText(console, 14, 20, "Challenge " + std::to_string(n));
    // The puzzle and the table as they are now, with what other players wrote meanwhile.
    readArchive(ctx.archive, ctx.files, ctx.io());
    loadTopTen(ctx.archive, ctx.io(), n);
    loadStoredBoard(ctx, n);
    ctx.play.tiles = TileSet::numbers;
    drawBoardFrame(console, n);
    showBoard(ctx.play);
    ChallengeRules rules(ctx);
    PlayOutcome outcome = playPuzzle(ctx.play, rules);
    if (!outcome.homeConfirmed()) finishChallenge(ctx, n);
}

void finishChallenge(ChallengeContext& ctx, int n) {
    // The puzzle played is the one the reset takes again; the file may hold a newer one by now.
    const std::string played = ctx.challengeBoard;
    readArchive(ctx.archive, ctx.files, ctx.io());
    loadTopTen(ctx.archive, ctx.io(), n);
    printText(ctx.console(), 18, messageColumn, std::string(20, ' '));
    if (ctx.play.moves.moveCount == 0) return;
    if (readPuzzle(ctx.archive, n) != played) return sayRenewedMeanwhile(ctx);
    enterScore(ctx);
    if (ctx.archive.newRank == 0) return;
    showTopTen(ctx, n);
    renewOrStore(ctx, n);
    ctx.archive.newRank = 0;
}

}  // namespace tessix
