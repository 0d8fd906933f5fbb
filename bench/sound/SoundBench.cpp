// Plays the program's sounds through a real output and reports what the output measured of
// itself: the CPU its synthesis thread used while they played, and the delay from each sound's
// start on the timeline to the moment its first sample left for the device (or the file).
//
// Usage: tessix-sound-bench [OUTPUT]   OUTPUT as TESSIX_AUDIO takes it; default: the sound device
//
// The sounds are played as the game plays them: tune 3 (the longest) in the background with the
// falling sweep and a warble behind it, then a run of foreground notes as scrambling sounds them,
// each asked for only when the one before has sounded.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/audio/WaveFeed.h"
#include "program/SystemPlayer.h"
#include "sound/Sound.h"
#include "sound/Tunes.h"

namespace {

class SteadyClock : public tessix::Clock {
public:
    double secondsSinceMidnight() override { return now(); }
    tessix::MonoTime now() override { return tessix::steadySeconds(); }
    std::string dateText() override { return {}; }
    std::string timeText() override { return {}; }
};

void sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

int main(int argc, char** argv) {
    std::string choice = argc > 1 ? argv[1] : "";
    SteadyClock clock;
    tessix::SystemPlayer player(clock, choice);
    sleepFor(0.3);  // the output opens its device on its own thread

    double cpuBefore = player.output().figures().threadCpuSeconds;
    double start = clock.now();
    player.play("MBMN" + std::string(tessix::storedTunes[2]));
    player.play("MBML");
    for (int hertz = 1600; hertz >= 100; hertz -= 50) player.tone(hertz, 0.65);
    player.play("MBMN");
    for (int degrees = 0; degrees <= 165; degrees += 15) {
        player.tone(std::nearbyint(std::abs(1000 * std::sin(degrees * M_PI / 180)) + 500), 0.6);
    }
    sleepFor(player.secondsLeft());
    for (int v = 1; v <= 35; ++v) {
        auto note = tessix::noteTable.substr(static_cast<std::size_t>(3 * (v - 1)), 3);
        sleepFor(player.play("MFMSL24" + std::string(note)));
    }
    double seconds = clock.now() - start;
    sleepFor(0.1);
    tessix::SinkFigures figures = player.output().figures();

    std::printf("output            %s\n", choice.empty() ? "(sound device)" : choice.c_str());
    std::printf("played            %.1f s\n", seconds);
    std::printf("audio thread CPU  %.3f s = %.2f %% of a core\n",
                figures.threadCpuSeconds - cpuBefore,
                100 * (figures.threadCpuSeconds - cpuBefore) / seconds);
    std::printf("sounds started    %d\n", figures.starts);
    std::printf("start delay       mean %.1f ms, max %.1f ms\n", 1000 * figures.meanStartDelay,
                1000 * figures.maxStartDelay);
    return figures.starts > 0 ? 0 : 1;
}
