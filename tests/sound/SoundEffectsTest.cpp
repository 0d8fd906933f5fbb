// Tile notes, the warble, and waiting for the music, on the game's own timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/Sound.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;

std::vector<double> hertzOf(const std::vector<TimedSound>& sounds) {
    std::vector<double> hertz;
    for (const TimedSound& s : sounds) hertz.push_back(s.hertz);
    return hertz;
}

struct TileNoteCase {
    int value;
    bool soundOn;
    double hertz;  // 0: nothing sounds
    double waited;
};

class TileNote : public ::testing::TestWithParam<TileNoteCase> {};

TEST_P(TileNote, SoundsTheTilesNoteOrARest) {
    auto [value, soundOn, hertz, waited] = GetParam();
    GameHarness h;
    h.game.sound.soundOn = soundOn;
    double start = h.host.clock.peek();
    playTileNote(h.game.speaker, value, "MFMNT120L4");
    EXPECT_NEAR(h.host.clock.peek() - start, waited, 0.06);
    // A rest and a silenced note both leave the timeline empty; only the wait checked above tells
    // them apart: 0.5 seconds for tile 0 with sound on, none with sound off.
    if (hertz == 0) {
        EXPECT_TRUE(h.timeline().empty());
        return;
    }
    ASSERT_EQ(h.timeline().size(), 1u);
    EXPECT_EQ(h.timeline()[0].hertz, hertz);
    EXPECT_DOUBLE_EQ(h.timeline()[0].seconds, 0.4375);  // a quarter at 120, 7/8 sounding
}

INSTANTIATE_TEST_SUITE_P(Sound, TileNote,
                         ::testing::Values(TileNoteCase{0, true, 0, 0.5},  // the empty cell rests
                                           TileNoteCase{0, false, 0, 0},
                                           TileNoteCase{1, true, 175, 0.5},    // F in octave 1
                                           TileNoteCase{35, true, 5274, 0.5},  // E in octave 6
                                           TileNoteCase{12, false, 0, 0}),
                         [](const auto& p) {
                             // The value alone would name tile 0 twice, and googletest needs
                             // unique names within a suite, so the sound setting is added:
                             // Tile0SoundOn and Tile0SoundOff.
                             return "Tile" + std::to_string(p.param.value) +
                                    (p.param.soundOn ? "SoundOn" : "SoundOff");
                         });

// Each tile has three characters in the table and noteOffset counts from 1: 35 tiles take 35 * 3 =
// 105, and the last begins at 34 * 3 + 1 = 103.
TEST(TileNotes, RiseThroughTheNaturalNotesFromFInOctaveOne) {
    EXPECT_EQ(noteTable.size(), 105u);
    EXPECT_EQ(noteOffset(1), 1);
    EXPECT_EQ(noteOffset(35), 103);
    // Tiles 1 to 4 are F, G, A and B, so tile 5 is the first of octave 2; 1 is taken off because
    // substr counts from 0.
    EXPECT_EQ(noteTable.substr(static_cast<std::size_t>(noteOffset(5) - 1), 3), "O2C");
}

TEST(TileNotes, AForegroundNoteWaitsForTheTuneBeforeIt) {
    GameHarness h;
    fillTunes(h.game.sound);
    playTune(h.game.speaker, 1);  // 4.25 seconds
    playTileNote(h.game.speaker, 5, "MFMNT120L4");
    EXPECT_NEAR(h.timeline().back().start, 4.25, 0.01);
    EXPECT_NEAR(h.host.clock.peek(), 4.75, 0.01);
    EXPECT_EQ(queuedNotes(h.game.speaker), 0);
}

struct WarbleCase {
    int height;
    std::vector<double> hertz;
};

class Warble : public ::testing::TestWithParam<WarbleCase> {};

// The pitches follow half a sine wave above 500 hertz: tone i is 500 + height * sin(i * 15
// degrees), rounded. For height 1000, tone 1 is 500 + 258.8, or 759, and tone 6 is the peak, 1500.
TEST_P(Warble, QueuesTwelveShortTonesInTheBackground) {
    GameHarness h;
    h.game.sound.soundOn = false;  // the warble does not ask
    warble(h.game.speaker, GetParam().height);
    EXPECT_LT(h.host.clock.peek(), 0.01) << "the program goes on at once";
    // The mode string is requested even for heights that give no tones, so front() has an entry in
    // every case.
    EXPECT_EQ(h.sounds().front().music, "MBMN");
    EXPECT_EQ(hertzOf(h.timeline()), GetParam().hertz);
    for (std::size_t i = 0; i < h.timeline().size(); ++i) {
        // A tone fills its whole length, without the 7/8 cut of a normal note, so each starts
        // where the one before it ends.
        EXPECT_NEAR(h.timeline()[i].seconds, 0.6 / 18.2, 1e-9);
        EXPECT_NEAR(h.timeline()[i].start, static_cast<double>(i) * 0.6 / 18.2, 0.001);
    }
}

// Height 0 still gives twelve tones, all at 500 hertz, while 6000 and -1 queue none.
INSTANTIATE_TEST_SUITE_P(Sound, Warble,
                         ::testing::Values(WarbleCase{1000,
                                                      {500, 759, 1000, 1207, 1366, 1466, 1500, 1466,
                                                       1366, 1207, 1000, 759}},
                                           WarbleCase{0, std::vector<double>(12, 500)},
                                           WarbleCase{6000, {}}, WarbleCase{-1, {}}),
                         [](const auto& p) {
                             int height = p.param.height;
                             return "Height" + std::string(height < 0 ? "Minus" : "") +
                                    std::to_string(height < 0 ? -height : height);
                         });

TEST(WaitMusicDone, ReturnsWhenTheLastQueuedNoteHasSounded) {
    GameHarness h;
    fillTunes(h.game.sound);
    playTune(h.game.speaker, 1);
    warble(h.game.speaker, 1000);
    waitMusicDone(h.game.speaker);
    // The twelve tones take about 0.396 seconds behind the tune's 4.25, so the wait ends near
    // 4.65.
    EXPECT_NEAR(h.host.clock.peek(), 4.25 + 12 * 0.6 / 18.2, 0.01);
    EXPECT_EQ(queuedNotes(h.game.speaker), 0);
}

TEST(Tunes, AMenuTuneStartedWhileAnotherIsQueuedPlaysAfterIt) {
    GameHarness h;
    fillTunes(h.game.sound);
    playTune(h.game.speaker, 5, "MBMN");
    // The size before the second call is the index of the first sound that tune 6 adds.
    std::size_t first = h.timeline().size();
    playTune(h.game.speaker, 6, "MBMN");
    EXPECT_NEAR(h.timeline()[first].start, 6.25, 0.01);  // tune 5 lasts 6.25 seconds
    EXPECT_EQ(h.timeline()[first].hertz, 523);           // tune 6 opens on C in octave 3
}

}  // namespace
}  // namespace tessix
