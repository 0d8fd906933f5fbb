// One timeline for every sound: background requests queue and return at once, foreground ones
// go behind the queue and hold the program until their last note has sounded.
#include <gtest/gtest.h>

#include "sound/TimelineFixture.h"

namespace tessix {
namespace {

TEST(Timeline, BackgroundNotesQueueAndDrainByTheClock) {
    testing::Timeline t;
    EXPECT_EQ(t.player.play("MBT120L4CDEP4"), 0);
    EXPECT_EQ(t.player.queuedNotes(), 4);  // the pause counts
    EXPECT_DOUBLE_EQ(t.player.secondsLeft(), 2);
    t.clock.advanceTo(0.5);
    EXPECT_EQ(t.player.queuedNotes(), 3);
    t.clock.advanceTo(1.9);
    EXPECT_EQ(t.player.queuedNotes(), 1);
    t.clock.advanceTo(2);
    EXPECT_EQ(t.player.queuedNotes(), 0);
    EXPECT_EQ(t.player.secondsLeft(), 0);
}

TEST(Timeline, AForegroundNoteWaitsBehindTheQueue) {
    testing::Timeline t;
    t.player.play("MBT120L4CDE");
    t.clock.advanceTo(0.25);
    // 1.25 s of queue left, then the note's own half second.
    EXPECT_DOUBLE_EQ(t.player.play("MFG"), 1.75);
    ASSERT_EQ(t.sounds().size(), 4u);
    EXPECT_EQ(t.sounds()[3], (TimedSound{1568, 1.5, 0.4375}));
    t.clock.advanceTo(2);
    EXPECT_EQ(t.player.queuedNotes(), 0);
}

TEST(Timeline, AStringStartedWhileAnotherIsQueuedFollowsIt) {
    testing::Timeline t;
    t.player.play("MBT120L8CDEF");
    t.clock.advanceTo(0.3);
    t.player.play("MBL4G");
    EXPECT_EQ(t.sounds().back().start, 1.0);
    t.clock.advanceTo(3);  // after a silence the next string starts at once
    t.player.play("A");
    EXPECT_EQ(t.sounds().back().start, 3.0);
}

TEST(Timeline, TonesFollowTheForegroundOrBackgroundSetting) {
    testing::Timeline t;
    t.player.play("MBT120L4C");
    EXPECT_EQ(t.player.tone(3000, 18.2), 0);
    EXPECT_EQ(t.sounds().back(), (TimedSound{3000, 0.5, 1}));
    t.player.play("MF");
    EXPECT_DOUBLE_EQ(t.player.tone(1000, 9.1), 2);  // behind the first tone, then half a second
    EXPECT_EQ(t.sounds().back(), (TimedSound{1000, 1.5, 0.5}));
    EXPECT_EQ(t.player.tone(1000, 0), 0);
    EXPECT_EQ(t.sounds().size(), 3u);
}

TEST(Timeline, StartingSoundIntoAFullQueueWaitsForRoom) {
    testing::Timeline t(4);
    // Six quarter notes into room for four: the sixth gets in when the second is over.
    EXPECT_DOUBLE_EQ(t.player.play("MBT120L4CDEFGA"), 1.0);
    t.clock.advanceTo(1.0);
    EXPECT_EQ(t.player.queuedNotes(), 4);
    EXPECT_EQ(t.player.play("B"), 0.5);
    EXPECT_EQ(t.sounds().back().start, 3.0);
}

TEST(Timeline, TheProgramsLongestRunOfQueuedSoundsFitsWithoutWaiting) {
    testing::Timeline t;
    // Six help pages opened at once, each with its sweep, behind a long tune.
    t.player.play("MBMNT120L16CDEFGABCDEFGABCDEFGABCDEFGABCDEFGABCDEFGAB");
    for (int page = 0; page < 6; ++page) {
        t.player.play("MBML");
        for (int hertz = 100; hertz <= 1600; hertz += 50) EXPECT_EQ(t.player.tone(hertz, 1.2), 0);
    }
    EXPECT_EQ(t.player.queuedNotes(), 42 + 6 * 31);
}

}  // namespace
}  // namespace tessix
