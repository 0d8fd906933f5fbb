// The keys of practice play, the progress lines, the Home confirmation, the end of play and the
// idle tune.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Input.h"
#include "console/Keys.h"
#include "play/PlayFixture.h"

namespace tessix {
namespace {

using test::PlayFixture;

// 7 and 8 exchanged, the empty cell at (3, 3): Left and Up have no tile.
const std::vector<int> unsolved3 = {1, 2, 3, 4, 5, 6, 8, 7, 0};

// One key pressed during practice. `sound` and `letters` set the game up; `warbles` and
// `soundAfter` are what must be found afterwards. A refused key gives one warble, an ignored one
// none.
struct KeyCase {
    const char* name;
    testing::Press key;
    bool sound;
    bool letters;
    int warbles;
    bool soundAfter;
};

class PracticeKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PracticeKeyTest, RefusedKeysWarbleAndIgnoredKeysAreSilent) {
    const KeyCase& c = GetParam();
    PlayFixture f(c.sound);
    f.tiles = c.letters ? TileSet::letters : TileSet::numbers;
    f.setBoard(3, c.letters ? std::vector<int>{1, 2, 3, 4, 5, 6, 8, 7, 0} : unsolved3);
    f.h.keyAt(1, c.key);
    // False means that the loop was still waiting when the script ran out, so the key did not end
    // play.
    EXPECT_FALSE(f.play());
    // Warbles are counted from the requests made, and a refused key makes one even with the sound
    // off, as the cases with `sound` false show.
    EXPECT_EQ(f.warbles(), c.warbles);
    EXPECT_EQ(f.h.game.sound.soundOn, c.soundAfter);
    // Keys that move nothing do not count as keystrokes, which would lower the efficiency. The
    // menu line below shows that no Home question was opened either.
    EXPECT_EQ(f.h.game.moves.keystrokeCount, 0);
    EXPECT_EQ(f.text(12, 63, 17), "Main Menu=[HOME].");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PracticeKeyTest,
    ::testing::Values(KeyCase{"EscIsIgnored", keyEsc, true, false, 0, true},
                      KeyCase{"CtrlF10IsRefused", keyCtrlF10, true, false, 1, true},
                      KeyCase{"OtherKeyIsRefused", "q", true, false, 1, true},
                      KeyCase{"PgUpIsRefused", keyPgUp, true, false, 1, true},
                      KeyCase{"ArrowWithoutATileIsIgnored", keyLeft, true, false, 0, true},
                      KeyCase{"F2SwitchesTheSoundOff", keyF2, true, false, 0, false},
                      KeyCase{"F2SwitchesTheSoundOn", keyF2, false, false, 0, true},
                      KeyCase{"SpaceWithSoundOffIsRefused", " ", false, false, 1, false},
                      KeyCase{"SpaceInLettersIsRefused", " ", true, true, 1, true},
                      KeyCase{"AltF7WithSoundOffIsRefused", keyAltF7, false, false, 1, false},
                      KeyCase{"BackspaceWithNothingToUndo", keyBackspace, false, false, 1, false}),
    [](const auto& test) { return test.param.name; });

// The expected texts are padded to 14 columns, so that remains of a longer earlier line would be
// noticed.
struct LinesCase {
    const char* script;  // move letters, B for Backspace
    const char* moves;
    const char* efficiency;
    int keystrokes;
};

TEST(PlayLoop, MovesAndUndoRefreshTheProgressLines) {
    // The empty cell starts at row 2, column 2. In LLR the R takes back the second L: 1 move from
    // 3 keystrokes is 33%. The B then undoes the first L, leaving 0 moves from 4 keystrokes. In
    // LUUU the empty cell reaches the bottom row after two U, so the third has no tile and is not
    // counted: 3 moves, 3 keystrokes, 100%.
    for (auto [script, moves, efficiency, keystrokes] :
         {LinesCase{"LLR", "1 Moves!      ", "33% Effic.    ", 3},
          LinesCase{"LLRB", "0 Moves!      ", "0% Effic.     ", 4},
          LinesCase{"LUUU", "3 Moves!      ", "100% Effic.   ", 3}}) {
        PlayFixture f;
        f.setBoard(4, {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        for (const char* step = script; *step != 0; ++step) {
            switch (*step) {
                case 'L':
                    f.h.key(keyLeft);
                    break;
                case 'R':
                    f.h.key(keyRight);
                    break;
                case 'U':
                    f.h.key(keyUp);
                    break;
                // Any letter other than L, R and U is sent as Backspace, a mistyped one included.
                default:
                    f.h.key(keyBackspace);
            }
        }
        EXPECT_FALSE(f.play());
        EXPECT_EQ(f.text(23, 65, 14), moves) << script;
        EXPECT_EQ(f.text(24, 65, 14), efficiency) << script;
        EXPECT_EQ(f.h.game.moves.keystrokeCount, keystrokes) << script;
        EXPECT_EQ(f.h.sounds().size(), 0u) << script;
    }
}

TEST(PlayLoop, SpacePlaysTheNoteOfATypedNumber) {
    PlayFixture f(true);
    f.setBoard(3, unsolved3);
    bool markShown = false;
    // The note mark is there only while a number is being asked for, so each page presented is
    // looked at and one sighting is enough. After play the cell must be blank again.
    f.h.host.terminal.onPresent = [&](const Page& page) {
        markShown = markShown || page.at(21, 70).ch == cp437::musicNote;
    };
    f.h.keyAt(1, " ");
    // 12 and "x" are each refused, and the number is empty again by the first Enter. The 5 then
    // starts a new number, and the second Enter plays its note, O2C, the same one the fifth tile
    // has in the Alt+F7 test.
    for (const char* key : {"1", "2", "x", "\r", "5", "\r"}) f.h.key(key);
    EXPECT_FALSE(f.play());

    std::vector<double> tones;
    for (const SoundRequest& s : f.h.sounds()) {
        // Plain tones carry no music string, which tells them from notes and warbles.
        if (s.music.empty() && s.ticks == 2) tones.push_back(s.hertz);
    }
    EXPECT_EQ(tones, (std::vector<double>{2000, 1500}));
    EXPECT_EQ(f.warbles(), 2);  // 12 is above 8, and "x"; the Enter on an empty number is ignored
    EXPECT_EQ(f.music("MF"), (std::vector<std::string>{"MFMNL4O2C"}));
    EXPECT_TRUE(markShown);
    EXPECT_EQ(f.h.game.console.display.at(21, 70).ch, ' ');
    EXPECT_EQ(f.h.game.moves.keystrokeCount, 0);
}

TEST(PlayLoop, AltF7PlaysEveryCellInReadingOrderAndWaitsForTheMusic) {
    PlayFixture f(true);
    f.setBoard(3, {1, 2, 3, 4, 0, 5, 6, 7, 8});
    f.h.keyAt(1, keyAltF7);
    f.h.key("q", 0.1);  // acted on once the notes have played
    // The fixture's limit of 1 second without a key would end the script while the notes still
    // play: eight of them at half a second each take 4 seconds.
    f.h.host.terminal.quietLimit = 10;
    EXPECT_FALSE(f.play());
    // This longer prefix keeps out the warble, which also starts with MB.
    std::vector<std::string> notes = f.music("MBT120L4");
    EXPECT_EQ(notes, (std::vector<std::string>{"MBT120L4O1F", "MBT120L4O1G", "MBT120L4O1A",
                                               "MBT120L4O1B", "MBT120L4O2C", "MBT120L4O2D",
                                               "MBT120L4O2E", "MBT120L4O2F"}));
    const auto& requests = f.h.sounds();
    // Eight notes and the warble of "q"; stopping here keeps the indexes below within the list.
    ASSERT_GE(requests.size(), 9u);
    double first = requests.front().time;
    // The empty cell is a half-second rest before the fifth note is queued.
    EXPECT_NEAR(requests[4].time - requests[3].time, 0.5, 0.06);
    // The rest passes while the first notes play: the warble of "q" follows the eighth note.
    EXPECT_NEAR(requests[8].time, first + 8 * 0.5, 0.06);
    EXPECT_EQ(requests[8].music, "MBMN");
    EXPECT_TRUE(f.h.game.sound.soundOn);
    EXPECT_EQ(f.h.game.console.display.at(21, 70).ch, ' ');
}

// Each key's time is in seconds after the first Home, which is pressed at second 1, so 5.5 means
// second 6.5.
struct HomeCase {
    const char* name;
    std::vector<std::pair<double, testing::Press>> keys;  // after the first Home
    bool leaves;
};

class HomeKeyTest : public ::testing::TestWithParam<HomeCase> {};

TEST_P(HomeKeyTest, OnlyASecondHomeAfterFiveSecondsLeaves) {
    const HomeCase& c = GetParam();
    PlayFixture f;
    f.setBoard(3, unsolved3);
    f.h.keyAt(1, keyHome);
    for (const auto& [after, key] : c.keys) f.h.keyAt(1 + after, key);
    // `play` has to run first, since it fills the outcome read on the next line.
    EXPECT_EQ(f.play(), c.leaves);
    EXPECT_EQ(f.outcome.homeConfirmed(), c.leaves);
    if (c.leaves) {
        EXPECT_EQ(f.text(12, 63, 17), "You sure?=[HOME].");
    } else {
        EXPECT_EQ(f.text(12, 63, 17), "Main Menu=[HOME].");
        // The colour is checked along with the text, so a menu line put back in another colour
        // fails.
        EXPECT_EQ(f.h.game.console.display.at(12, 63).attr, 0x1F);
    }
    EXPECT_EQ(f.h.sounds().size(), 0u);  // no end-of-play sounds
}

// In the second case the Home at second 3 falls inside the wait and is dropped; the "x" at second
// 8 is the answer, and it keeps the game going.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeKeyTest,
    ::testing::Values(HomeCase{"HomeAfterTheWait", {{5.5, keyHome}}, true},
                      HomeCase{"HomeWithinTheWait", {{2, keyHome}, {7, "x"}}, false},
                      HomeCase{"OtherKeyAfterTheWait", {{6, keyDown}}, false}),
    [](const auto& test) { return test.param.name; });

TEST(PlayLoop, HomeDuringTheWaitDoesNotMoveAndPlayGoesOnAfterwards) {
    PlayFixture f;
    f.setBoard(3, unsolved3);
    f.h.keyAt(1, keyHome);
    f.h.keyAt(2, keyDown);  // dropped with the wait
    f.h.keyAt(7, "x");      // the answer: play goes on
    f.h.keyAt(8, keyDown);
    EXPECT_FALSE(f.play());
    // Down has a tile to move both times, so a move made during the wait would bring the count to
    // 2.
    EXPECT_EQ(f.h.game.moves.keystrokeCount, 1);
    EXPECT_EQ(f.text(12, 63, 17), "Main Menu=[HOME].");
}

// `secsLeft` is set before play; `runOfNotes` and `tune` are what the ending must sound. With the
// sound on, the run of eight notes is expected at 0 seconds left and not at 1, while the tune
// comes in both cases.
struct FinishCase {
    const char* name;
    bool sound;
    int secsLeft;
    int runOfNotes;
    bool tune;
};

class FinishTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishTest, SolvingPausesPlaysTheRunOfNotesAndTuneOne) {
    const FinishCase& c = GetParam();
    PlayFixture f(c.sound);
    f.h.game.play.secsLeft = c.secsLeft;
    // The empty cell is just left of the 8, so a single Left solves the board.
    f.setBoard(3, {1, 2, 3, 4, 5, 6, 7, 0, 8});
    f.h.keyAt(1, keyLeft);
    f.h.keyAt(3.5, "x");  // typed during the ending and dropped
    f.h.host.terminal.quietLimit = 10;
    EXPECT_TRUE(f.play());
    EXPECT_FALSE(f.outcome.homeConfirmed());
    EXPECT_EQ(f.text(22, 65, 14), "100 % Done.   ");

    std::vector<std::string> run = f.music("MFMSL6");
    // The count must match before the first and last notes are read; with no run expected the list
    // is empty and has neither.
    ASSERT_EQ(static_cast<int>(run.size()), c.runOfNotes);
    if (c.runOfNotes > 0) {
        EXPECT_EQ(run.front(), "MFMSL6O1F");
        EXPECT_EQ(run.back(), "MFMSL6O2F");
    }
    const auto& requests = f.h.sounds();
    bool tunePlayed = !requests.empty() && requests.back().music == f.h.game.sound.tunes[0];
    EXPECT_EQ(tunePlayed, c.tune);
    if (c.sound) {
        // The move's own note, then the 2-second pause.
        EXPECT_EQ(requests.front().music, "MFMNT120L4O2F");
        // A quarter note at tempo 120 lasts 0.5 seconds and the pause 2, so the next sound, the
        // run's first note or the tune, starts 2.5 seconds after the move's.
        EXPECT_NEAR(requests[1].time - requests.front().time, 0.5 + 2, 0.06);
    }
    // The "x" must not be left over for whatever reads keys after play.
    EXPECT_FALSE(pollInput(f.h.game.io).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishTest,
                         ::testing::Values(FinishCase{"SoundOn", true, 0, 8, true},
                                           FinishCase{"SoundOnOneSecondLeftBefore", true, 1, 0,
                                                      true},
                                           FinishCase{"SoundOff", false, 0, 0, false}),
                         [](const auto& test) { return test.param.name; });

TEST(PlayLoop, TimedPracticeShowsTheLevelIgnoresF2AndRestoresTheSound) {
    PlayFixture f(true);
    // This makes the fixture's `play` use the timed rules in place of the practice ones.
    f.h.game.play.timedMode = true;
    f.h.game.play.skillLevel = 5;
    f.h.game.play.scrambleSeconds = 15;
    f.setBoard(3, unsolved3);
    // Starts as true, so the check below fails if no page is presented. The hook is set after
    // setBoard, which switches the sound off for its own drawing, and keeps the value seen at the
    // last page: an F2 that was obeyed would show.
    bool soundDuringPlay = true;
    f.h.host.terminal.onPresent = [&](const Page&) { soundDuringPlay = f.h.game.sound.soundOn; };
    f.h.keyAt(1, keyF2);
    f.h.keyAt(2, keyDown);
    f.h.keyAt(3, keyHome);
    // Six seconds after the first Home, past the five-second wait, so it confirms and play
    // returns.
    f.h.keyAt(9, keyHome);
    EXPECT_TRUE(f.play());
    EXPECT_EQ(f.text(15, 60, 8), " Level 5");
    EXPECT_FALSE(soundDuringPlay);
    EXPECT_EQ(f.h.sounds().size(), 0u);  // the move's note was silent
    EXPECT_EQ(f.h.game.moves.keystrokeCount, 1);
    EXPECT_TRUE(f.h.game.sound.soundOn);
}

// The key at second 30 restarts the minute, so the tune is due at 90 and not at 60, then again at
// 150. The script ends at 155, before a third at 210. The tune is requested although the fixture's
// sound is off.
TEST(PlayLoop, IdleMinutesStartTuneOneAndAKeyRestartsTheCount) {
    PlayFixture f;
    f.setBoard(3, unsolved3);
    f.h.keyAt(30, keyDown);
    f.h.host.terminal.quietLimit = 125;  // until 155
    EXPECT_FALSE(f.play());
    std::vector<double> tuneTimes;
    for (const SoundRequest& s : f.h.sounds()) {
        if (s.music == f.h.game.sound.tunes[0]) tuneTimes.push_back(s.time);
    }
    ASSERT_EQ(tuneTimes.size(), 2u);
    EXPECT_NEAR(tuneTimes[0], 90, 0.1);
    EXPECT_NEAR(tuneTimes[1], 150, 0.1);
}

}  // namespace
}  // namespace tessix
