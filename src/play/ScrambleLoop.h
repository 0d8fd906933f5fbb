// The one loop that mixes a board by bursts of random moves while it looks at the keyboard: the
// practice scramble and the challenge renewal both run it, each with its own steps.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Platform.h"
#include "puzzle/Board.h"
#include "puzzle/RandomSource.h"
#include "puzzle/Scramble.h"

namespace tessix {

// What a look at the keyboard between two bursts decides.
enum class ScrambleLook { goOn, skipBurst, stop };

// Silent bursts take nanoseconds: the monotonic clock is read only every few dozen of them, and
// the keyboard (which also brings the terminal up to date) only every scrambleLookInterval, so
// that the bursts run at full speed and a key is still answered far sooner than a player can
// tell. Sounded bursts wait for their notes, so the clock is read before each of them.
constexpr double scrambleLookInterval = 0.01;
constexpr int burstsPerClockReading = 32;

// Runs bursts of three moves (scrambleBurst) until a look or the steps end it; returns the number
// of bursts made. Steps supplies what differs between its users:
//   bool soundOn()            whether the swaps sound their notes, asked before each look and
//                             each burst;
//   bool note(int tileValue)  sounds a swap's note; true ends the scramble after this burst, whose
//                             moves left are made without notes;
//   void beforeBurst()        runs before each burst;
//   ScrambleLook look()       takes the keys at a look (and whatever else may end the scramble);
//   bool burstFirst           the first look comes only after the first burst, which then looks
//                             at once, so that a key typed ahead is answered after one burst;
//   std::int64_t maxBursts    the scramble ends after this many bursts.
template <typename Steps>
std::int64_t runScramble(Clock& clock, Board& board, RandomSource& random, Steps& steps) {
    MonoTime nextLook = clock.now();
    int burstsSinceClock = steps.burstFirst ? burstsPerClockReading - 1 : 0;
    std::int64_t bursts = 0;
    bool stop = false;
    const std::function<void(int)> sounded = [&](int tile) {
        if (!stop) stop = steps.note(tile);
    };
    const std::function<void(int)> silent;
    for (;;) {
        if (bursts > 0 || !steps.burstFirst) {
            bool readClock = steps.soundOn() || ++burstsSinceClock >= burstsPerClockReading;
            if (readClock) burstsSinceClock = 0;
            if (readClock && clock.now() >= nextLook) {
                ScrambleLook answer = steps.look();
                if (answer == ScrambleLook::stop) break;
                nextLook = clock.now() + scrambleLookInterval;
                if (answer == ScrambleLook::skipBurst) continue;
            }
        }
        steps.beforeBurst();
        scrambleBurst(board, random, steps.soundOn() ? sounded : silent);
        ++bursts;
        if (stop || bursts >= steps.maxBursts) break;
    }
    return bursts;
}

}  // namespace tessix
