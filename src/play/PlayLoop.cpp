#include "play/PlayLoop.h"

#include <string>

#include "app/Game.h"
#include "app/MainMenu.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "display/SidePanel.h"
#include "play/ChallengePlay.h"
#include "play/PlayMoves.h"
#include "play/TileNotes.h"
#include "play/TimedPlay.h"
#include "puzzle/Moves.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

void startPlay(Game& game) {
    Settings& settings = game.settings;
    installIdleHandler(game, playIdleTune);
    installKeyTraps(game);
    game.moves.moveCount = 0;
    game.moves.keystrokeCount = 0;
    drawSidePanel(game);
    if (settings.challengeMode && !settings.lettersMode) showTopTenThreshold(game);
    if (isTimedPractice(game)) {
        printAt(game.console, settings.textFg, settings.textBg, 15, 60,
                " Level " + std::to_string(settings.skillLevel));
    }
    game.moves.moveString.clear();
    game.play.reviewMode = false;
    game.play.bestFound = false;
    game.play.replayMoves.clear();
    if (isTimedPractice(game)) startTimer(game);
}

// Home asks for confirmation; true when the player leaves.
bool confirmLeaving(Game& game) {
    Settings& settings = game.settings;
    confirmHome(game);
    if (settings.homeConfirmed) {
        if (isTimedPractice(game)) settings.soundOn = game.play.savedSound;
        return true;
    }
    printAt(game.console, settings.textFg, settings.textBg, homeLineRow, panelColumn, homeLine);
    return false;
}

// Acts on one key of play; true when the player leaves with Home.
bool dispatchPlayKey(Game& game, const std::string& key) {
    Settings& settings = game.settings;
    if (key == keyCtrlF10) {
        if (settings.challengeMode) {
            requestReview(game);
        } else {
            warble(game, 1000);
        }
    } else if (key == keyBackspace) {
        undoLastMove(game);
    } else if (key == keyF2) {
        if (!isTimedPractice(game)) settings.soundOn = !settings.soundOn;
    } else if (key == " ") {
        if (!settings.lettersMode && settings.soundOn) {
            playTypedNote(game);
        } else {
            warble(game, 1000);
        }
    } else if (key == keyEsc) {
        if (settings.challengeMode && !settings.lettersMode) resetChallenge(game);
    } else if (arrowMoveNumber(key) != 0) {
        // An arrow whose tile does not exist is ignored without a sound.
        if (tryArrowMove(game.board, game.moves, key)) {
            game.moves.moveIndex = moveNumber(game.moves.lastMove);
            recordMove(game);
        }
    } else if (key == keyHome) {
        return confirmLeaving(game);
    } else if (key == keyAltF7) {
        if (settings.soundOn) {
            playAllNotes(game);
        } else {
            warble(game, 1000);
        }
    } else {
        warble(game, 1000);
    }
    return false;
}

void endPlay(Game& game) {
    Settings& settings = game.settings;
    const bool timed = isTimedPractice(game);
    if (timed) {
        settings.soundOn = true;
        rateTimedFinish(game);
    }
    if (!isSolved(game.board)) {
        for (int height = 1200; height >= 0; height -= 200) warble(game, height);
    } else {
        waitSeconds(game, 2);
        game.sound.notePrefix = "MFMSL6";
        if (game.play.secsLeft != 1) {
            int tiles = game.board.boardSize * game.board.boardSize - 1;
            for (int v = 1; v <= tiles; ++v) playTileNote(game, v);
        }
        if (settings.soundOn) playTune(game, 1);
    }
    if (timed) {
        settings.soundOn = game.play.savedSound;
        printAt(game.console, settings.textFg, settings.textBg, 17, 60, std::string(19, ' '));
    }
    // Keys typed ahead are dropped while the closing music plays.
    while (keyWaiting(game) && queuedNotes(game) > 0) pollKey(game);
}

}  // namespace

void playPuzzle(Game& game) {
    PlayState& play = game.play;
    startPlay(game);
    for (;;) {
        enableIdleTimer(game);
        std::string key = play.bestFound && play.reviewMode ? replayStep(game) : pollKey(game);
        if (!key.empty()) {
            disableIdleTimer(game);
            if (dispatchPlayKey(game, key)) return;
        } else {
            game.moves.undoFlag = false;
        }
        updateTimer(game);
        if (isSolved(game.board) && !play.reviewMode) break;
        if (isTimedPractice(game) && timeIsUp(game)) break;
        // Nothing to do until a key arrives or the idle tune falls due.
        if (key.empty()) idle(game);
    }
    endPlay(game);
}

}  // namespace tessix
