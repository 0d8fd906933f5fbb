// How deep the practice scramble goes: the moves it makes in its 15 seconds with sound off, on
// the real clock and random numbers, through the same loop as in play (keyboard looks included).
//
// Usage: tessix-scramble-bench [SIZE]
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "app/StartUp.h"
#include "platform/DirectoryFiles.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "play/PracticeScramble.h"
#include "puzzle/SetUp.h"
#include "sound/AudioSink.h"
#include "sound/TimelinePlayer.h"

namespace {

// A terminal with nothing to show and no keys, so that the figure is the loop's own.
class QuietTerminal : public tessix::Terminal {
public:
    explicit QuietTerminal(tessix::Clock& clock) : clock_(clock) {}
    void present(const tessix::Page&) override { ++presents; }
    bool isMonochrome() override { return false; }
    std::optional<tessix::KeyEvent> pollKey() override {
        ++polls;
        return std::nullopt;
    }
    void waitForInput(std::optional<tessix::MonoTime> deadline) override {
        if (!deadline) return;
        double seconds = *deadline - clock_.now();
        if (seconds <= 0) return;
        timespec pause{static_cast<time_t>(seconds),
                       static_cast<long>(std::fmod(seconds, 1.0) * 1e9)};
        nanosleep(&pause, nullptr);
    }
    void transitionStep() override {}
    void runShell() override {}
    void bell() override {}

    long presents = 0;
    long polls = 0;

private:
    tessix::Clock& clock_;
};

}  // namespace

int main(int argc, char** argv) {
    int size = argc > 1 ? std::atoi(argv[1]) : 4;
    tessix::SystemClock clock;
    QuietTerminal terminal(clock);
    tessix::DirectoryFiles files(".");
    tessix::SystemRandom random;
    tessix::SilentSink sink;
    tessix::TimelinePlayer player(clock, sink);
    tessix::Platform platform{terminal, clock, files, random, {}};
    tessix::Game game(platform, player);
    tessix::initSettings(game);
    game.settings.soundOn = false;
    game.board.boardSize = size;
    tessix::setUpBoard(game.board, tessix::PuzzleKind::practice);

    double start = clock.now();
    std::int64_t moves = tessix::practiceScramble(game);
    double seconds = clock.now() - start;
    std::printf(
        "scramble of %d x %d, sound off: %lld moves in %.2f s = %.1f million moves/s"
        " (goal 10 or more); %ld keyboard looks\n",
        size, size, static_cast<long long>(moves), seconds,
        static_cast<double>(moves) / seconds / 1e6, terminal.polls);
    return 0;
}
