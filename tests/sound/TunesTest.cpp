// The seven stored tunes: their size, notes, start and ending, and the state they leave.
#include <gtest/gtest.h>

#include <string>

#include "sound/TimelineFixture.h"
#include "sound/Tunes.h"

namespace tessix {
namespace {

struct TuneCase {
    int tune;
    std::size_t characters;
    int notes;
    const char* begins;  // the mode and tempo it opens with
    const char* ends;
};

class StoredTune : public ::testing::TestWithParam<TuneCase> {};

TEST_P(StoredTune, HasItsFormAndLeavesTempo120NormalAndBackground) {
    auto [k, characters, notes, begins, ends] = GetParam();
    // Tunes are numbered from 1, the array from 0.
    std::string_view tune = storedTunes[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(tune.size(), characters);
    EXPECT_TRUE(tune.starts_with(begins)) << tune;
    EXPECT_TRUE(tune.ends_with(ends)) << tune;

    testing::Timeline t;
    // Tunes without a mode of their own are played behind "MBMN".
    std::string music = (k >= 5 ? "MBMN" : "") + std::string(tune);
    // A return of 0 also means that the whole tune fitted into the queue, since a full one would
    // make the call wait.
    EXPECT_EQ(t.player.play(music), 0) << "plays in the background";
    int sounded = 0;
    for (const TimedSound& s : t.sounds()) sounded += s.hertz > 0;
    EXPECT_EQ(sounded, notes);
    // The clock has not moved, so the whole tune is still queued. A pause would count here but not
    // in sounded, so equal numbers also mean that the tune has none.
    EXPECT_EQ(t.player.queuedNotes(), notes) << "every command was known";
    const MusicState& state = t.player.state();
    EXPECT_EQ(state.tempo, 120);
    EXPECT_EQ(state.articulation, Articulation::normal);
    EXPECT_TRUE(state.background);
}

// The player keeps its settings from one string to the next, so tunes 4 and 6, which open at 240
// and 150, must go back to T120, and tune 7, which uses legato, must end with MN.
INSTANTIATE_TEST_SUITE_P(
    Tunes, StoredTune,
    ::testing::Values(TuneCase{1, 29, 15, "MBMNT120", ""}, TuneCase{2, 42, 17, "MBMNT120", ""},
                      TuneCase{3, 110, 58, "MBMNT120", ""}, TuneCase{4, 70, 31, "MBMNT240", "T120"},
                      TuneCase{5, 58, 32, "T120", ""}, TuneCase{6, 46, 19, "T150", "T120"},
                      TuneCase{7, 68, 27, "T120", "MN"}),
    [](const auto& p) { return "Tune" + std::to_string(p.param.tune); });

TEST(StoredTunes, TuneSevenSwitchesBetweenLegatoAndNormal) {
    std::string_view tune = storedTunes[6];
    EXPECT_NE(tune.find("ML"), std::string_view::npos);
    // The first and last MN differ only if there are at least two.
    EXPECT_NE(tune.find("MN"), tune.rfind("MN"));
}

TEST(StoredTunes, TuneOneSetsEveryPartOfThePlayersState) {
    testing::Timeline fresh;
    fresh.player.play(storedTunes[0]);
    testing::Timeline odd;
    // This string changes tempo, octave, note length, articulation and mode but sounds nothing, so
    // any of them that tune 1 failed to set would show as a difference below.
    odd.player.play("T200O6L1MSMF");
    odd.player.play(storedTunes[0]);
    EXPECT_EQ(odd.sounds(), fresh.sounds());
}

}  // namespace
}  // namespace tessix
