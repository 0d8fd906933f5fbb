/*
 * Mixes the board through the shared scramble loop, with PracticeSteps supplying the time limit,
 * the sound key and the notes. The start is taken as a rounded second of the day and serves both
 * the stop test and the stored duration, and each of these allows for the clock returning to zero
 * at midnight.
 */
#include "play/PracticeScramble.h"

#include <cmath>
#include <limits>
#include <string>

#include "console/Input.h"
#include "console/Keys.h"
#include "play/BoardShow.h"
#include "play/PlayContext.h"
#include "play/ScrambleLoop.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int scrambleRow = 13;
constexpr int scrambleColumn = 65;
constexpr double scrambleLength = 15;
constexpr double secondsPerDay = 86400;

// Seconds from a whole second of the day to a reading, across midnight too.
double secondsSince(double startSecond, double reading) {
    double elapsed = reading - startSecond;
    // A start of 86395 and a reading of 5 give -86390, which becomes 10. A small negative value is
    // left alone, because rounding the start up can put it just after the first readings.
    if (elapsed < -secondsPerDay / 2) elapsed += secondsPerDay;
    return elapsed;
}

// About 15 seconds by the time of day; F2 switches the notes, other keys are dropped.
struct PracticeSteps {
    PlayContext& ctx;
    double startSecond;
    static constexpr bool burstFirst = false;
    // The burst limit is out of reach and note returns false, so only look ends this scramble.
    static constexpr std::int64_t maxBursts = std::numeric_limits<std::int64_t>::max();

    bool soundOn() const { return ctx.sound().soundOn; }
    bool note(int tile) {
        playTileNote(ctx.speaker, tile, "MFMSL24");
        return false;
    }
    void beforeBurst() {}
    ScrambleLook look() {
        if (secondsSince(startSecond, ctx.io.clock.secondsSinceMidnight()) > scrambleLength) {
            return ScrambleLook::stop;
        }
        // An empty poll also compares unequal to F2, so no key and any other key both let the
        // bursts go on.
        if (pollKey(ctx.io) != keyF2) return ScrambleLook::goOn;
        ctx.sound().soundOn = !ctx.sound().soundOn;
        return ScrambleLook::skipBurst;
    }
};

}  // namespace

std::int64_t practiceScramble(PlayContext& ctx) {
    Clock& clock = ctx.io.clock;
    // A move remembered from an earlier scramble would wrongly bar a first move on this board.
    ctx.board.lastScrambleMove.reset();
    printText(ctx.console(), scrambleRow, scrambleColumn, "Scrambling...");
    const double startSecond = std::nearbyint(clock.secondsSinceMidnight());

    PracticeSteps steps{ctx, startSecond};
    // The loop counts bursts of three moves, so 7 bursts are 21 moves.
    const std::int64_t moves = 3 * runScramble(clock, ctx.board, ctx.random, steps);

    if (ctx.play.timedMode) {
        double endSecond = std::nearbyint(clock.secondsSinceMidnight());
        if (endSecond < startSecond) endSecond += secondsPerDay;
        ctx.play.scrambleSeconds = static_cast<std::int32_t>(endSecond - startSecond);
    }
    printText(ctx.console(), scrambleRow, scrambleColumn, std::string(15, ' '));
    showBoard(ctx);
    return moves;
}

}  // namespace tessix
