// How deep the practice scramble goes: the moves it makes in its 15 seconds with sound off, on
// the real clock and random numbers, through the same loop as in play (keyboard looks included).
//
// Usage: tessix-scramble-bench [SIZE]
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "app/StartUp.h"
#include "platform/AudioSink.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "platform/files/DirectoryFiles.h"
#include "play/PlayContext.h"
#include "play/PracticeScramble.h"
#include "puzzle/SetUp.h"
#include "sound/TimelinePlayer.h"
#include "support/QuietTerminal.h"

namespace {

// The reference: random non-reversing moves of the empty cell on a bare array with an inline
// generator, for two seconds, as fast as a loop can make them.
double tightLoopMovesPerSecond(int n, tessix::Clock& clock) {
    int cells[36];
    for (int i = 0; i < n * n; ++i) cells[i] = i + 1;
    cells[n * n - 1] = 0;
    int empty = n * n - 1, last = -1;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const int steps[4] = {-n, 1, -1, n};
    std::int64_t moves = 0;
    double start = clock.now(), end = start + 2;
    while (clock.now() < end) {
        for (int k = 0; k < 1000000; ++k) {
            int choices[4], count = 0;
            int row = empty / n, col = empty % n;
            for (int d = 0; d < 4; ++d) {
                if (d == 3 - last) continue;
                bool legal = d == 0   ? row > 0
                             : d == 1 ? col < n - 1
                             : d == 2 ? col > 0
                                      : row < n - 1;
                if (legal) choices[count++] = d;
            }
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            int d = choices[(state >> 11) % static_cast<std::uint64_t>(count)];
            int tile = empty + steps[d];
            cells[empty] = cells[tile];
            cells[tile] = 0;
            empty = tile;
            last = d;
        }
        moves += 1000000;
    }
    volatile int keep = cells[0];
    (void)keep;
    return static_cast<double>(moves) / (clock.now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    int size = argc > 1 ? std::atoi(argv[1]) : 4;
    tessix::SystemClock clock;
    tessix::bench::QuietTerminal terminal(clock);
    tessix::DirectoryFiles files(".");
    tessix::SystemRandom random;
    tessix::SilentSink sink;
    tessix::TimelinePlayer player(clock, sink);
    tessix::Platform platform{terminal, clock, files, random, {}};
    tessix::Game game(platform, player);
    tessix::initSettings(game);
    game.sound.soundOn = false;
    game.board = tessix::solvedBoard(size);

    double start = clock.now();
    tessix::PlayContext ctx = game.playContext();
    std::int64_t moves = tessix::practiceScramble(ctx);
    double seconds = clock.now() - start;
    double reference = tightLoopMovesPerSecond(size, clock);
    std::printf(
        "scramble of %d x %d, sound off: %lld moves in %.2f s = %.1f million moves/s; "
        "tight loop %.1f million moves/s (%.0f %%); %ld keyboard looks\n",
        size, size, static_cast<long long>(moves), seconds,
        static_cast<double>(moves) / seconds / 1e6, reference / 1e6,
        100 * static_cast<double>(moves) / seconds / reference, terminal.polls);
    return 0;
}
