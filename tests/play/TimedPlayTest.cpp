// Timed practice: the time allowed, the countdown, the ratings with their heartbeats and level
// changes, the sound setting around play, and a challenge in a timed run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "challenge/ChallengeRules.h"
#include "console/Keys.h"
#include "play/PlayFixture.h"
#include "play/TimeAllowed.h"
#include "play/TimedRating.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using test::PlayFixture;

// One move (Left) from solved; the other arrows but Right have no tile.
const std::vector<int> oneMoveLeft = {1, 2, 3, 4, 5, 6, 7, 0, 8};

// What a place of the presented screen showed, one entry per change, with when it was first and
// last presented.
struct Shown {
    std::string text;
    double first = 0, last = 0;
};

class Place {
public:
    Place(int row, int column, int length) : row_(row), column_(column), length_(length) {}

    void see(const Page& page, double now) {
        std::string text = page.rowText(row_).substr(static_cast<std::size_t>(column_ - 1),
                                                     static_cast<std::size_t>(length_));
        if (history.empty() || history.back().text != text) history.push_back({text, now, now});
        history.back().last = now;
    }
    // The first entry that starts with the text, or nullptr.
    const Shown* find(const std::string& start) const {
        for (const Shown& s : history) {
            if (s.text.rfind(start, 0) == 0) return &s;
        }
        return nullptr;
    }
    bool everWritten() const {
        for (const Shown& s : history) {
            if (s.text.find_first_not_of(' ') != std::string::npos) return true;
        }
        return false;
    }
    // The countdown values shown, in order.
    std::vector<int> countdown() const {
        std::vector<int> values;
        for (const Shown& s : history) {
            if (s.text.find(" sec. left!") != std::string::npos)
                values.push_back(std::stoi(s.text));
        }
        return values;
    }

    std::vector<Shown> history;

private:
    int row_, column_, length_;
};

// A timed practice game on a 3 x 3 board after a 15-second scramble: 68 seconds at level 1,
// 37 at level 5 and 35 at level 9, from the start of play at virtual time 0.
struct TimedFixture : PlayFixture {
    explicit TimedFixture(int skillLevel, bool sound = true, double startOfDay = 12 * 3600.0)
        : PlayFixture(sound, startOfDay) {
        h.game.play.timedMode = true;
        h.game.play.skillLevel = skillLevel;
        h.game.play.scrambleSeconds = 15;
        h.host.terminal.quietLimit = 200;
        h.host.terminal.onPresent = [this](const Page& page) {
            double now = h.host.clock.peek();
            for (Place* place : {&level, &countdown, &rating}) place->see(page, now);
            // Until the rating the sound stays off.
            if (!rating.everWritten()) soundDuringPlay = soundDuringPlay && !h.game.sound.soundOn;
        };
        setBoard(3, oneMoveLeft);
    }

    // The tones requested between the first "MB" and the "MF" after it.
    std::vector<SoundRequest> heartbeat() {
        std::vector<SoundRequest> tones;
        bool inside = false;
        for (const SoundRequest& s : h.sounds()) {
            if (s.music == "MB") inside = true;
            if (s.music == "MF") break;
            if (inside && s.music.empty()) tones.push_back(s);
        }
        return tones;
    }

    // The falling warbles (the tunes start with the same "MBMN").
    int warbleCount() {
        int count = 0;
        for (const SoundRequest& s : h.sounds()) count += s.music == "MBMN";
        return count;
    }

    Place level{15, 60, 20};
    Place countdown{16, 60, 20};
    Place rating{17, 60, 19};
    bool soundDuringPlay = true;  // off at every present before the rating
};

// Virtual time at which a key finds that many seconds left of the 68 at level 1. The rounded
// second of the time of day moves on at the first clock tick after each half second.
double keyTimeFor(int secsLeft) {
    return secsLeft == 0 ? 67.53 : 68 - secsLeft + 0.1;
}

TEST(TimeAllowed, GrowsWithSizeAndScrambleAndShrinksWithLevel) {
    struct Case {
        int scramble, size, level, seconds;
    };
    for (auto [scramble, size, level, seconds] :
         {Case{15, 3, 1, 68}, Case{15, 4, 1, 122}, Case{15, 5, 1, 192}, Case{15, 6, 1, 278},
          Case{15, 3, 5, 37}, Case{15, 4, 5, 66}, Case{15, 5, 5, 105}, Case{15, 6, 5, 151},
          Case{15, 3, 9, 35}, Case{15, 4, 9, 63}, Case{15, 5, 9, 100}, Case{15, 6, 9, 144},
          Case{16, 3, 1, 72},
          // 36 x 1.125 = 40.5: halves go to the even neighbour.
          Case{16, 3, 4, 40}}) {
        EXPECT_EQ(allowedSeconds(scramble, size, level), seconds)
            << scramble << " s, " << size << " x " << size << ", level " << level;
    }
}

struct RatingCase {
    const char* name;
    int secsLeft;
    bool solved;
    const char* message;
    Heartbeat heartbeat;
    int fastFinishes, timeOuts;  // counts after the rating, from 0
};

class RatingTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(RatingTest, SecondsLeftChooseTheMessageTheSoundAndTheCount) {
    const RatingCase& c = GetParam();
    PlayState play;
    play.skillLevel = 5;
    TimedRating rating = rateFinish(play, c.secsLeft, c.solved);
    EXPECT_EQ(rating.message, c.message);
    EXPECT_EQ(rating.heartbeat, c.heartbeat);
    EXPECT_EQ(play.fastFinishCount, c.fastFinishes);
    EXPECT_EQ(play.timeOutCount, c.timeOuts);
    EXPECT_EQ(play.skillLevel, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatingTest,
    ::testing::Values(
        RatingCase{"OneSolved", 1, true, " Cardiac!! :)", Heartbeat::slow, 0, 0},
        RatingCase{"OneUnsolved", 1, false, " Cardiac!! :)", Heartbeat::slow, 0, 0},
        RatingCase{"FiveSolved", 5, true, " Whew!!", Heartbeat::none, 0, 0},
        RatingCase{"FiveUnsolved", 5, false, " Whew!!", Heartbeat::none, 0, 0},
        RatingCase{"SixSolved", 6, true, " Way To Go!!", Heartbeat::none, 0, 0},
        RatingCase{"FifteenUnsolved", 15, false, " Way To Go!!", Heartbeat::none, 0, 0},
        RatingCase{"SixteenSolved", 16, true, " A Real Pro!!", Heartbeat::none, 0, 0},
        RatingCase{"ThirtyUnsolved", 30, false, " A Real Pro!!", Heartbeat::none, 0, 0},
        RatingCase{"ThirtyOneSolved", 31, true, " Nice Job Ace!", Heartbeat::none, 1, 0},
        RatingCase{"ThirtyOneUnsolved", 31, false, " Nice Job Ace!", Heartbeat::none, 1, 0},
        RatingCase{"ZeroSolved", 0, true, " Double Cardiac!!", Heartbeat::fast, 0, 0},
        RatingCase{"ZeroUnsolved", 0, false, " Crash and Burn!", Heartbeat::none, 0, 1},
        RatingCase{"NegativeSolved", -4, true, " Crash and Burn!", Heartbeat::none, 0, 1},
        RatingCase{"NegativeUnsolved", -4, false, " Crash and Burn!", Heartbeat::none, 0, 1}),
    [](const auto& test) { return test.param.name; });

struct LevelCase {
    const char* name;
    int level;
    int secsLeft;
    const char* tenthMessage;
    int levelAfter, fastFinishes, timeOuts;
};

class LevelChangeTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelChangeTest, TheTenthFastFinishOrTimeOutMovesTheLevelWithinItsLimits) {
    const LevelCase& c = GetParam();
    PlayState play;
    play.skillLevel = c.level;
    for (int i = 1; i <= 9; ++i) rateFinish(play, c.secsLeft, false);
    EXPECT_EQ(play.skillLevel, c.level) << "before the tenth";
    EXPECT_EQ(rateFinish(play, c.secsLeft, false).message, c.tenthMessage);
    EXPECT_EQ(play.skillLevel, c.levelAfter);
    EXPECT_EQ(play.fastFinishCount, c.fastFinishes);
    EXPECT_EQ(play.timeOutCount, c.timeOuts);
    // A count that went past ten at the limit never changes the level again.
    for (int i = 1; i <= 10; ++i) rateFinish(play, c.secsLeft, false);
    if (c.level == c.levelAfter) {
        EXPECT_EQ(play.skillLevel, c.level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChangeTest,
    ::testing::Values(LevelCase{"FastAtLevel5", 5, 31, " Flying High Ace!", 6, 0, 0},
                      LevelCase{"FastAtLevel9", 9, 40, " Nice Job Ace!", 9, 10, 0},
                      LevelCase{"TimeOutAtLevel2", 2, 0, " Crash and Burn!", 1, 0, 0},
                      LevelCase{"TimeOutAtLevel1", 1, 0, " Crash and Burn!", 1, 0, 10}),
    [](const auto& test) { return test.param.name; });

struct FinishCase {
    const char* name;
    int secsLeft;
    const char* message;
    int runOfNotes;
};

class TimedFinishTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(TimedFinishTest, TheRatingShowsWhileTheClosingSoundsPlayAndIsThenCleared) {
    const FinishCase& c = GetParam();
    TimedFixture f(1, false);
    f.h.keyAt(keyTimeFor(c.secsLeft), keyLeft);
    ASSERT_TRUE(f.play());
    EXPECT_EQ(f.outcome.end, PlayEnd::solved);
    EXPECT_EQ(f.h.game.play.secsLeft, c.secsLeft);

    const Shown* shown = f.rating.find(c.message);
    ASSERT_NE(shown, nullptr) << c.message;
    EXPECT_EQ(shown->text, c.message + std::string(19 - std::strlen(c.message), ' '));
    EXPECT_EQ(f.text(17, 60, 19), std::string(19, ' '));
    // The sound is forced on for the ending: the run of notes (but after one second left) and
    // tune 1, both heard while the rating stands.
    std::vector<std::string> run = f.music("MFMSL6");
    EXPECT_EQ(static_cast<int>(run.size()), c.runOfNotes);
    const SoundRequest& last = f.h.sounds().back();
    EXPECT_EQ(last.music, f.h.game.sound.tunes[0]);
    EXPECT_GE(shown->last + 0.01, last.time);
    EXPECT_EQ(f.warbleCount(), 0);
    EXPECT_FALSE(f.h.game.sound.soundOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedFinishTest,
                         ::testing::Values(FinishCase{"ThirtyOne", 31, " Nice Job Ace!", 8},
                                           FinishCase{"Thirty", 30, " A Real Pro!!", 8},
                                           FinishCase{"Sixteen", 16, " A Real Pro!!", 8},
                                           FinishCase{"Fifteen", 15, " Way To Go!!", 8},
                                           FinishCase{"Six", 6, " Way To Go!!", 8},
                                           FinishCase{"Five", 5, " Whew!!", 8},
                                           FinishCase{"One", 1, " Cardiac!! :)", 0},
                                           FinishCase{"Zero", 0, " Double Cardiac!!", 8}),
                         [](const auto& test) { return test.param.name; });

TEST(TimedPlay, TheCountdownRunsFromTheFirstSecondToZeroAndTheTimeOutIsRated) {
    TimedFixture f(1);
    EXPECT_TRUE(f.play());
    EXPECT_EQ(f.outcome.end, PlayEnd::timedOut);

    std::vector<int> expected;
    for (int s = 67; s >= 0; --s) expected.push_back(s);
    EXPECT_EQ(f.countdown.countdown(), expected);
    const Shown* first = f.countdown.find(" 67 sec. left!");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, " 67 sec. left!      ");  // four blanks; the rest was blank before
    EXPECT_GE(first->first, 0.5);
    EXPECT_LT(first->first, 0.5 + 2 / 18.2);
    const Shown* zero = f.countdown.find(" 0 sec. left!");
    ASSERT_NE(zero, nullptr);
    EXPECT_NEAR(zero->first, 67.5, 2 / 18.2);
    // The loop sleeps from one second to the next.
    EXPECT_LT(f.h.host.terminal.presents, 3 * 68);

    const Shown* crash = f.rating.find(" Crash and Burn!");
    ASSERT_NE(crash, nullptr);
    EXPECT_NEAR(crash->first, zero->first, 0.01);
    EXPECT_EQ(f.warbleCount(), 7);
    EXPECT_EQ(f.music("MFMSL6").size(), 0u);
    // The falling warbles are heard while the rating stands; then it is cleared.
    const TimedSound& lastTone = f.h.timeline().back();
    EXPECT_GE(crash->last + 0.01, lastTone.start + lastTone.seconds);
    EXPECT_EQ(f.text(17, 60, 19), std::string(19, ' '));
    EXPECT_EQ(f.h.game.play.timeOutCount, 1);
    EXPECT_EQ(f.h.game.play.secsLeft, 0);
    EXPECT_TRUE(f.h.game.sound.soundOn);
}

struct FirstWriteCase {
    const char* name;
    int level;
    int recordBefore;  // lastSecsShown as the last play left it
    int firstShown;
    double firstTime;
};

class FirstCountdownTest : public ::testing::TestWithParam<FirstWriteCase> {};

TEST_P(FirstCountdownTest, ALowerRecordWaitsASecondAHigherOneShowsAtOnce) {
    const FirstWriteCase& c = GetParam();
    TimedFixture f(c.level);
    f.h.game.play.lastSecsShown = c.recordBefore;
    f.h.keyAt(3, keyHome);
    f.h.keyAt(9, keyHome);
    ASSERT_TRUE(f.play());
    std::vector<int> values = f.countdown.countdown();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), c.firstShown);
    EXPECT_NEAR(f.countdown.find(" " + std::to_string(c.firstShown))->first, c.firstTime, 0.12);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstCountdownTest,
                         ::testing::Values(FirstWriteCase{"FreshRun", 9, 0, 34, 0.55},
                                           FirstWriteCase{"LowerRecord", 9, 35, 34, 0.55},
                                           FirstWriteCase{"HigherRecord", 9, 68, 35, 0}),
                         [](const auto& test) { return test.param.name; });

TEST(TimedPlay, HeartbeatsSoundTheirTonesWithTheirPauses) {
    struct Case {
        int secsLeft;
        double edge, high, low, pause;
    };
    for (auto [secsLeft, edge, high, low, pause] :
         {Case{1, 0.5, 2, 3, 0.4}, Case{0, 0.4, 1.5, 2, 0.2}}) {
        TimedFixture f(1, false);
        f.h.keyAt(keyTimeFor(secsLeft), keyLeft);
        ASSERT_TRUE(f.play());
        std::vector<SoundRequest> tones = f.heartbeat();
        ASSERT_EQ(tones.size(), 60u) << secsLeft;
        const std::vector<std::pair<double, double>> beat = {{75, edge}, {85, high}, {75, edge},
                                                             {50, edge}, {40, low},  {50, edge}};
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].hertz, beat[i % 6].first) << secsLeft << " tone " << i;
            EXPECT_EQ(tones[i].ticks, beat[i % 6].second) << secsLeft << " tone " << i;
            // Each thump is queued at once, and the next one follows the pause.
            double gap = tones[i].time - tones[i == 0 ? 0 : i - 1].time;
            if (i % 3 == 0 && i > 0) {
                // waitSeconds reads the time of day in clock ticks.
                EXPECT_NEAR(gap, pause, 1.1 / 18.2) << secsLeft << " tone " << i;
            } else {
                EXPECT_LT(gap, 0.01) << secsLeft << " tone " << i;
            }
        }
        // Foreground playing again after the beats.
        std::vector<std::string> modes = f.music("M");
        auto mb = std::find(modes.begin(), modes.end(), "MB");
        ASSERT_NE(mb, modes.end());
        ASSERT_NE(std::next(mb), modes.end());
        EXPECT_EQ(*std::next(mb), "MF");
        // The run of notes waits for the last pause and the 2-second pause of every ending.
        std::vector<SoundRequest> after;
        for (const SoundRequest& s : f.h.sounds()) {
            if (s.time > tones.back().time && !s.music.empty() && s.music != "MF") {
                after.push_back(s);
            }
        }
        ASSERT_FALSE(after.empty());
        EXPECT_NEAR(after.front().time - tones.back().time, pause + 2, 0.12) << secsLeft;
    }
}

struct SoundCase {
    const char* name;
    bool soundBefore;
    const char* ending;  // "solve", "time-out" or "Home"
};

class TimedSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(TimedSoundTest, NotesAreSilentDuringPlayAndTheSettingIsBackAfterwards) {
    const SoundCase& c = GetParam();
    TimedFixture f(1, c.soundBefore);
    f.h.keyAt(1, keyF2);  // ignored
    std::string ending = c.ending;
    if (ending == "solve") f.h.keyAt(2, keyLeft);
    if (ending == "Home") {
        f.h.keyAt(2, keyHome);
        f.h.keyAt(8, keyHome);
    }
    ASSERT_TRUE(f.play());
    EXPECT_TRUE(f.soundDuringPlay);
    EXPECT_EQ(f.h.game.sound.soundOn, c.soundBefore);
    if (ending == "Home") {
        EXPECT_EQ(f.h.sounds().size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedSoundTest,
                         ::testing::Values(SoundCase{"SolvedSoundOn", true, "solve"},
                                           SoundCase{"SolvedSoundOff", false, "solve"},
                                           SoundCase{"TimeOutSoundOn", true, "time-out"},
                                           SoundCase{"TimeOutSoundOff", false, "time-out"},
                                           SoundCase{"HomeSoundOn", true, "Home"},
                                           SoundCase{"HomeSoundOff", false, "Home"}),
                         [](const auto& test) { return test.param.name; });

TEST(TimedPlay, ACountdownAcrossMidnightKeepsItsPace) {
    TimedFixture f(1, true, 86400 - 20);
    ASSERT_TRUE(f.play());
    EXPECT_EQ(f.outcome.end, PlayEnd::timedOut);
    std::vector<int> expected;
    for (int s = 67; s >= 0; --s) expected.push_back(s);
    EXPECT_EQ(f.countdown.countdown(), expected);
    EXPECT_NEAR(f.rating.find(" Crash and Burn!")->first, 67.5, 2 / 18.2);
}

TEST(TimedPlay, APassThatComesLateAfterZeroEndsPlayAsATimeOut) {
    TimedFixture f(1);
    f.h.keyAt(60, keyHome);  // 8 seconds left
    f.h.keyAt(75, "x");      // the answer after the wait, 7 seconds past the time
    f.h.keyAt(76, keyLeft);  // too late to count
    ASSERT_TRUE(f.play());
    EXPECT_EQ(f.outcome.end, PlayEnd::timedOut);
    EXPECT_EQ(f.h.game.play.secsLeft, -7);
    EXPECT_EQ(f.h.game.moves.keystrokeCount, 0);
    const Shown* crash = f.rating.find(" Crash and Burn!");
    ASSERT_NE(crash, nullptr);
    EXPECT_NEAR(crash->first, 75, 0.05);
    EXPECT_EQ(f.warbleCount(), 7);
    EXPECT_EQ(f.h.game.play.timeOutCount, 1);
    std::vector<int> values = f.countdown.countdown();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 8);  // never a negative number
}

TEST(TimedPlay, TheTenthFastFinishRaisesTheLevelShownOnTheNextPuzzle) {
    TimedFixture f(5, false);
    f.h.game.play.fastFinishCount = 9;
    f.h.keyAt(1, keyLeft);  // 36 of 37 seconds left
    ASSERT_TRUE(f.play());
    EXPECT_NE(f.rating.find(" Flying High Ace!"), nullptr);
    EXPECT_NE(f.level.find(" Level 5"), nullptr);

    f.setBoard(3, oneMoveLeft);
    f.h.keyAt(8, keyLeft);  // soon after the first ending
    ASSERT_TRUE(f.play());
    EXPECT_EQ(f.text(15, 60, 8), " Level 6");
    EXPECT_EQ(f.h.game.play.fastFinishCount, 1);
}

TEST(TimedPlay, AChallengeInATimedRunHasNoClockAndF2Works) {
    PlayFixture f(true);
    f.h.game.play.timedMode = true;
    f.h.game.play.skillLevel = 9;
    f.h.game.play.scrambleSeconds = 15;
    f.h.game.play.secsLeft = 7;
    f.setBoard(3, oneMoveLeft);
    f.h.host.terminal.quietLimit = 100;
    f.h.keyAt(1, keyF2);
    f.h.keyAt(100, keyLeft);  // long after a timed puzzle would have ended
    PlayContext ctx = f.h.game.playContext();
    ChallengeContext challenge{ctx, f.h.game.archive, f.h.game.os.files};
    ChallengeRules rules(challenge);
    PlayOutcome outcome = playPuzzle(ctx, rules);
    EXPECT_EQ(outcome.end, PlayEnd::solved);
    EXPECT_FALSE(f.h.game.sound.soundOn);
    EXPECT_EQ(f.h.game.play.secsLeft, 7);
    EXPECT_EQ(f.text(16, 60, 20), "Top 10=32767 @ 0%   ");  // the challenge's line, no countdown
    EXPECT_EQ(f.text(15, 60, 8), std::string(8, ' '));
}

TEST(TimedPracticeFlow, TheLevelSetInTheMenuTimesTheNextPuzzleWhichRunsOutBackToTheMenu) {
    testing::GameHarness h(12 * 3600.0, "TIMER=5");
    h.writeFreshArchive();
    h.passStartPages();
    h.keyAt(10, keyPgUp);
    h.keyAt(10.5, keyPgUp);
    h.keyAt(11, keyPgDn);
    h.keyAt(11.5, keyF2);  // sound off: the board is drawn at once
    h.keyAt(12, keyF3);
    h.keyAt(13, "3");
    Place level{15, 60, 8}, countdown{16, 60, 20}, rating{17, 60, 19};
    h.host.terminal.onPresent = [&](const Page& page) {
        double now = h.host.clock.peek();
        for (Place* place : {&level, &countdown, &rating}) place->see(page, now);
    };
    // The scramble ends at about 30 and the time runs out about half a minute later.
    h.host.terminal.quietLimit = 80;
    EXPECT_EQ(h.run(), std::nullopt);

    const Shown* shown = level.find(" Level 6");
    ASSERT_NE(shown, nullptr);
    const PlayState& play = h.game.play;
    // The time level 6 allows, as the countdown shows it.
    const int allowed = allowedSeconds(play.scrambleSeconds, 3, 6);
    std::vector<int> values = countdown.countdown();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), allowed - 1);
    EXPECT_EQ(values.back(), 0);
    const Shown* crash = rating.find(" Crash and Burn!");
    ASSERT_NE(crash, nullptr);
    EXPECT_NEAR(crash->first - shown->first, allowed - 0.5, 0.2);
    EXPECT_EQ(h.text(10, 14, 16), "Practice Puzzles");
    EXPECT_FALSE(h.game.sound.soundOn);
}

}  // namespace
}  // namespace tessix
