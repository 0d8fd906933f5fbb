#include "play/PlayLoop.h"

#include <algorithm>
#include <string>
#include <variant>

#include "console/Input.h"
#include "console/Keys.h"
#include "display/BoardDrawing.h"
#include "display/SidePanel.h"
#include "play/PlayKeys.h"
#include "play/PlayMoves.h"
#include "play/TileNotes.h"
#include "puzzle/Moves.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

void startPlay(PlayContext& ctx, PlayRules& rules) {
    Events& events = ctx.io.events;
    installIdleHandler(events, [&speaker = ctx.speaker] { playTune(speaker, 1); });
    installKeyTraps(events);
    resetMoveRecord(ctx.moves);
    drawSidePanel(ctx.console());
    rules.start(ctx);
}

// Home asks for confirmation; true when the player leaves.
bool confirmLeaving(PlayContext& ctx, PlayRules& rules) {
    if (confirmHome(ctx.io)) {
        rules.onLeave(ctx);
        return true;
    }
    printText(ctx.console(), homeLineRow, panelColumn, homeLine);
    return false;
}

// The key table every mode shares; true when the player leaves with Home.
bool dispatchPlayKey(PlayContext& ctx, PlayRules& rules, const KeyPress& key) {
    if (rules.onKey(ctx, key)) return false;
    Speaker& speaker = ctx.speaker;
    bool soundOn = speaker.sound.soundOn;
    if (auto move = arrowMove(key)) {
        // An arrow whose tile does not exist is ignored without a sound.
        makeMove(ctx, *move);
    } else if (key == keyBackspace) {
        undoLastMove(ctx);
    } else if (key == keyF2) {
        speaker.sound.soundOn = !soundOn;
    } else if (key == keyChar(' ')) {
        // Only numbered tiles can be asked for by number.
        if (ctx.tiles == TileSet::numbers && soundOn) {
            playTypedNote(ctx);
        } else {
            warble(speaker, 1000);
        }
    } else if (key == keyEsc) {
        // Nothing to reset but in a challenge.
    } else if (key == keyHome) {
        return confirmLeaving(ctx, rules);
    } else if (key == keyAltF7) {
        if (soundOn) {
            playAllNotes(ctx);
        } else {
            warble(speaker, 1000);
        }
    } else {
        warble(speaker, 1000);
    }
    return false;
}

// A press of the first button on a tile in the empty cell's row or column slides it and those
// between, each move as its arrow key would make it; a press anywhere else does nothing.
void dispatchClick(PlayContext& ctx, PlayRules& rules, const MousePress& press) {
    if (press.button != 1) return;
    auto cell = boardCellAt(ctx.board.boardSize, press.row, press.column);
    if (!cell) return;
    for (Move move : slideMoves(ctx.board, *cell)) dispatchPlayKey(ctx, rules, arrowKeyOf(move));
}

// True when the player leaves with Home.
bool dispatchInput(PlayContext& ctx, PlayRules& rules, const InputEvent& input) {
    if (const auto* key = std::get_if<KeyPress>(&input)) return dispatchPlayKey(ctx, rules, *key);
    dispatchClick(ctx, rules, std::get<MousePress>(input));
    return false;
}

void closePlay(PlayContext& ctx, PlayRules& rules, PlayEnd end) {
    Speaker& speaker = ctx.speaker;
    rules.beforeClosing(ctx, end);
    if (!isSolved(ctx.board)) {
        for (int height = 1200; height >= 0; height -= 200) warble(speaker, height);
    } else {
        waitSeconds(ctx.io, 2);
        if (rules.playsFinishingNotes(ctx)) {
            for (int v = 1; v <= tileCount(ctx.board); ++v) playTileNote(speaker, v, "MFMSL6");
        }
        if (speaker.sound.soundOn) playTune(speaker, 1);
    }
    rules.afterClosing(ctx, end);
    // Keys typed ahead are dropped while the closing music plays.
    while (keyWaiting(ctx.io) && queuedNotes(speaker) > 0) pollInput(ctx.io);
}

std::optional<MonoTime> earliest(std::optional<MonoTime> a, std::optional<MonoTime> b) {
    if (a && b) return std::min(*a, *b);
    return a ? a : b;
}

}  // namespace

PlayOutcome playPuzzle(PlayContext& ctx, PlayRules& rules) {
    Io& io = ctx.io;
    startPlay(ctx, rules);
    PlayEnd end = PlayEnd::solved;
    // The board takes presses while it is played, and drops those left at its end.
    TakingPresses onTheBoard(io.console, true);
    for (;;) {
        enableIdleTimer(io);
        bool acted = false;
        if (auto step = rules.scriptedStep(ctx)) {
            acted = true;
            disableIdleTimer(io.events);
            if (step->move) makeMove(ctx, *step->move);
        } else if (auto input = pollInput(io)) {
            acted = true;
            disableIdleTimer(io.events);
            if (dispatchInput(ctx, rules, *input)) return {PlayEnd::leftWithHome, ctx.moves};
        }
        rules.tick(ctx);
        if (isSolved(ctx.board) && rules.endsWhenSolved()) break;
        if (rules.timeIsUp(ctx)) {
            end = PlayEnd::timedOut;
            break;
        }
        // Nothing to do until a key arrives, the idle tune falls due or the mode's next moment.
        if (!acted) idleUntil(io, earliest(nextEventDeadline(io.events), rules.nextDeadline(ctx)));
    }
    takePresses(io.console, false);
    closePlay(ctx, rules, end);
    return {end, ctx.moves};
}

}  // namespace tessix
