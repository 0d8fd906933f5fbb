// A game ready to play one board: settings made, the board set up and drawn, keys scripted on
// the headless platform.
#pragma once

#include <string>
#include <vector>

#include "app/StartUp.h"
#include "display/BoardDrawing.h"
#include "play/BoardShow.h"
#include "play/PlayLoop.h"
#include "play/TimedRules.h"
#include "puzzle/SetUp.h"
#include "support/GameHarness.h"

namespace tessix::test {

struct PlayFixture {
    explicit PlayFixture(bool sound = false, double startSecondsSinceMidnight = 12 * 3600.0)
        : h(startSecondsSinceMidnight) {
        initSettings(h.game);
        h.game.sound.soundOn = sound;
        h.host.terminal.quietLimit = 1;
    }

    // The cells in reading order, 0 the empty cell, with the number HOME layout.
    void setBoard(int n, const std::vector<int>& values) {
        std::string stored;
        for (int v : values) stored += static_cast<char>(128 + v);
        h.game.board = storedBoard(n, stored);
        bool sound = h.game.sound.soundOn;
        h.game.sound.soundOn = false;  // drawn at once
        drawBoardFrame(h.game.console, h.game.board.boardSize);
        PlayContext ctx = h.game.playContext(tiles);
        showBoard(ctx);
        h.game.sound.soundOn = sound;
    }

    // Runs the play loop: true when it returned, false when it still waited for keys.
    bool play() {
        PlayContext ctx = h.game.playContext(tiles);
        PracticeRules practice;
        TimedRules timed;
        PlayRules& rules = h.game.play.timedMode ? static_cast<PlayRules&>(timed) : practice;
        try {
            outcome = playPuzzle(ctx, rules);
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }

    std::string text(int row, int column, int length) const {
        return h.game.console.display.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                                          static_cast<std::size_t>(length));
    }

    // The music strings requested, in order, that start with the prefix.
    std::vector<std::string> music(const std::string& prefix) {
        std::vector<std::string> found;
        for (const SoundRequest& s : h.sounds()) {
            if (!s.music.empty() && s.music.rfind(prefix, 0) == 0) found.push_back(s.music);
        }
        return found;
    }
    int warbles() { return static_cast<int>(music("MBMN").size()); }

    testing::GameHarness h;
    TileSet tiles = TileSet::numbers;
    PlayOutcome outcome;
};

}  // namespace tessix::test
