// The sounds of the whole program as its timeline plays them: start-up, the main menu and its
// keys, and the rule that the sound setting silences only the sweeps and the tile notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/Keys.h"
#include "sound/Music.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;

double lengthOf(const std::string& music) {
    MusicState state;
    double seconds = 0;
    for (const MusicEvent& e : parseMusic(music, state).events) seconds += e.length;
    return seconds;
}

// The first sound at or after the time with this pitch.
const TimedSound* find(GameHarness& h, double hertz, double from = 0) {
    for (const TimedSound& s : h.timeline()) {
        if (s.hertz == hertz && s.start >= from) return &s;
    }
    return nullptr;
}

TEST(ProgramSounds, StartUpPlaysTuneOneThenTheSweepThenTheMenuTune) {
    GameHarness h;
    h.writeFreshArchive();
    h.host.random.forced = {0.0};  // the menu opens with tune 5
    h.passStartPages();
    h.host.terminal.quietLimit = 20;
    h.run();
    const auto& tunes = h.game.sound.tunes;
    const auto& played = h.timeline();
    ASSERT_GE(played.size(), 15u + 31 + 32);
    // Tune 1 from the key that leaves the history page.
    EXPECT_NEAR(played[0].start, 0.2, 0.01);
    EXPECT_EQ(played[0].hertz, 523);
    // The falling sweep when the menu is drawn, legato: each tone 0.65 ticks, end to end.
    const TimedSound* sweep = find(h, 1600);
    ASSERT_NE(sweep, nullptr);
    auto first = static_cast<std::size_t>(sweep - played.data());
    EXPECT_NEAR(sweep->start, 8.2, 0.05);
    for (std::size_t i = 0; i < 31; ++i) {
        EXPECT_EQ(played[first + i].hertz, 1600 - 50 * static_cast<double>(i));
        EXPECT_NEAR(played[first + i].seconds, 0.65 / 18.2, 1e-9);
        EXPECT_NEAR(played[first + i].start, sweep->start + static_cast<double>(i) * 0.65 / 18.2,
                    1e-6);
    }
    // The menu tune right behind it, to its end.
    const TimedSound& tuneStart = played[first + 31];
    EXPECT_NEAR(tuneStart.start, sweep->start + 31 * 0.65 / 18.2, 1e-6);
    EXPECT_EQ(played.size(), first + 31 + 32);
    // Its last note, a dotted quarter, ends the tune.
    EXPECT_NEAR(played.back().start + 0.75, tuneStart.start + lengthOf("MBMN" + tunes[4]), 1e-6);
}

TEST(ProgramSounds, AltXTonesFollowThePlayingMenuTune) {
    GameHarness h;
    h.writeFreshArchive();
    h.host.random.forced = {0.0};
    h.passStartPages();
    h.key(keyAltX, 10);  // while the menu tune plays
    h.host.terminal.quietLimit = 15;
    h.run();
    const TimedSound* sweepEnd = find(h, 100);
    ASSERT_NE(sweepEnd, nullptr);
    double tuneEnd = sweepEnd->start + sweepEnd->seconds + lengthOf("MBMN" + h.game.sound.tunes[4]);
    const TimedSound* high = find(h, 3000);
    ASSERT_NE(high, nullptr);
    EXPECT_NEAR(high->start, tuneEnd, 1e-6);
    auto first = static_cast<std::size_t>(high - h.timeline().data());
    ASSERT_EQ(h.timeline().size(), first + 3);
    const double hertz[] = {3000, 1000, 2000};
    for (std::size_t k = 0; k < 3; ++k) {
        const TimedSound& tone = h.timeline()[first + k];
        EXPECT_EQ(tone.hertz, hertz[k]);
        EXPECT_NEAR(tone.seconds, 1 / 18.2, 1e-9);  // one tick each, end to end
        EXPECT_NEAR(tone.start, high->start + static_cast<double>(k) / 18.2, 1e-6);
    }
}

// With the sound off the menu keeps its entry tune, the idle tune, the Alt+X tones and the
// warble, and loses the sweeps of the menu and of the help pages.
TEST(ProgramSounds, SoundOffSilencesOnlyTheSweeps) {
    GameHarness h;
    h.writeFreshArchive();
    h.host.random.forced = {0.0};
    h.passStartPages();
    h.keyAt(9, keyF2);  // sound off
    h.keyAt(11, keyF10);
    h.keyAt(12, keyEsc);  // back to the menu: drawn again after the menu tune
    h.keyAt(20, keyAltX);
    h.keyAt(22, "q");
    h.host.terminal.quietLimit = 70;  // the idle tune 60 s after the last key
    h.run();
    ASSERT_FALSE(h.game.sound.soundOn);
    std::vector<double> afterOff;
    for (const TimedSound& s : h.timeline()) {
        if (s.start >= 9.5) afterOff.push_back(s.hertz);
    }
    auto has = [&](double hertz) { return std::count(afterOff.begin(), afterOff.end(), hertz); };
    EXPECT_EQ(has(1600), 0) << "no falling sweep";
    EXPECT_EQ(has(100), 0) << "no rising sweep";
    EXPECT_EQ(has(3000), 1) << "Alt+X";
    EXPECT_EQ(has(759), 2) << "the warble";
    const TimedSound* idle = find(h, 330, 80);  // tune 5 opens on E in octave 2
    ASSERT_NE(idle, nullptr);
    EXPECT_NEAR(idle->start, 22 + 60, 1.5);
}

}  // namespace
}  // namespace tessix
