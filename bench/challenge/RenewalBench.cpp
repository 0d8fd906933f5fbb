// How long the player waits for a new challenge with the sound off: generateChallenge with the
// largest target (12,251 bursts, 36,753 moves) on the real clock and random numbers, through the
// same loop as in play (the background tune, the queue looks and the keyboard looks included),
// against the bare bursts on the same board.
//
// Usage: tessix-renewal-bench [ROUNDS] [SIZE]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Game.h"
#include "app/StartUp.h"
#include "challenge/ChallengeContext.h"
#include "challenge/Renewal.h"
#include "platform/AudioSink.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "platform/files/DirectoryFiles.h"
#include "puzzle/Scramble.h"
#include "sound/TimelinePlayer.h"
#include "support/Median.h"
#include "support/QuietTerminal.h"

namespace {

using namespace tessix;

// The game's numbers, but the first draw of each renewal picks the largest target.
class LargestTarget : public RandomSource {
public:
    explicit LargestTarget(RandomSource& inner) : inner_(inner) {}
    double next() override {
        if (first) {
            first = false;
            return 29.5 / 30;
        }
        return inner_.next();
    }
    bool first = true;

private:
    RandomSource& inner_;
};

constexpr int largestBursts = 5000 + 250 * 29 + 1;

using tessix::bench::median;

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 4, 6) : 6;
    SystemClock clock;
    tessix::bench::QuietTerminal terminal(clock);
    DirectoryFiles files(".");
    SystemRandom random;
    SilentSink sink;
    TimelinePlayer player(clock, sink);
    Platform platform{terminal, clock, files, random, {}};
    Game game(platform, player);
    initSettings(game);
    game.sound.soundOn = false;
    game.board = solvedBoard(size);

    LargestTarget target(game.random);
    PlayContext pc{game.io, game.speaker, game.board, game.moves, game.play, target};
    ChallengeContext ctx{pc, game.archive, files, boardToString(game.board)};

    using steady = std::chrono::steady_clock;
    auto ms = [](steady::time_point from) {
        return std::chrono::duration<double, std::milli>(steady::now() - from).count();
    };
    std::vector<double> renewalMs, bareMs;
    for (int round = 0; round < rounds; ++round) {
        target.first = true;
        auto start = steady::now();
        generateChallenge(ctx, size);
        renewalMs.push_back(ms(start));

        start = steady::now();
        for (int k = 0; k < largestBursts; ++k) scrambleBurst(game.board, game.random);
        bareMs.push_back(ms(start));
    }
    const double moves = 3.0 * largestBursts;
    const double renewal = median(renewalMs);
    const double bare = median(bareMs);
    std::printf("renewal of %d x %d, sound off, %.0f moves; %d rounds, medians:\n", size, size,
                moves, rounds);
    std::printf(
        "  generateChallenge     %7.3f ms (max %.3f ms) = %.1f million moves/s (goal well "
        "under 100 ms)\n",
        renewal, *std::max_element(renewalMs.begin(), renewalMs.end()), moves / renewal / 1e3);
    std::printf("  the bare bursts       %7.3f ms = %.1f million moves/s\n", bare,
                moves / bare / 1e3);
    std::printf("  keyboard looks        %.1f per renewal, screen updates %.1f per renewal\n",
                static_cast<double>(terminal.polls) / rounds,
                static_cast<double>(terminal.presents) / rounds);
    return 0;
}
