#include "play/PracticeScramble.h"

#include <cmath>
#include <functional>
#include <string>

#include "app/Game.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "display/BoardDrawing.h"
#include "puzzle/Scramble.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int scrambleRow = 13;
constexpr int scrambleColumn = 65;
constexpr double scrambleLength = 15;
constexpr double secondsPerDay = 86400;
// How often the loop looks at the keyboard and the time of day. Between looks it reads only the
// monotonic clock, so that the bursts run at full speed.
constexpr double lookInterval = 0.01;

// Seconds from a whole second of the day to a reading, across midnight too.
double secondsSince(double startSecond, double reading) {
    double elapsed = reading - startSecond;
    if (elapsed < -secondsPerDay / 2) elapsed += secondsPerDay;
    return elapsed;
}

}  // namespace

std::int64_t practiceScramble(Game& game) {
    Settings& settings = game.settings;
    Clock& clock = game.os.clock;
    game.board.lastScrambleDir = 0;
    printAt(game.console, settings.textFg, settings.textBg, scrambleRow, scrambleColumn,
            "Scrambling...");
    game.sound.notePrefix = "MFMSL24";
    const double startSecond = std::nearbyint(clock.secondsSinceMidnight());

    const std::function<void(int)> sounded = [&game](int tile) { playTileNote(game, tile); };
    const std::function<void(int)> silent;
    std::int64_t moves = 0;
    MonoTime nextLook = clock.now();
    for (;;) {
        if (clock.now() >= nextLook) {
            if (secondsSince(startSecond, clock.secondsSinceMidnight()) > scrambleLength) break;
            std::string key = pollKey(game);
            nextLook = clock.now() + lookInterval;
            if (key == keyF2) {
                settings.soundOn = !settings.soundOn;
                continue;
            }
        }
        scrambleBurst(game.board, game.os.random, settings.soundOn ? sounded : silent);
        moves += 3;
    }

    if (settings.timedMode) {
        double endSecond = std::nearbyint(clock.secondsSinceMidnight());
        if (endSecond < startSecond) endSecond += secondsPerDay;
        game.play.scrambleSeconds = static_cast<std::int32_t>(endSecond - startSecond);
    }
    printAt(game.console, settings.textFg, settings.textBg, scrambleRow, scrambleColumn,
            std::string(15, ' '));
    drawBoard(game);
    return moves;
}

}  // namespace tessix
