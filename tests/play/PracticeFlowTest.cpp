// The practice flow from the main menu: the size prompt, LETTRIKA's question, the scramble and
// the way back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/Keys.h"
#include "display/BoardDrawing.h"
#include "display/Glyphs.h"
#include "display/Pictures.h"
#include "sound/Sound.h"
#include "support/GameHarness.h"
#include "support/Sightings.h"

namespace tessix {
namespace {

using testing::GameHarness;
using testing::Sighting;
using testing::watch;

int warblesBetween(GameHarness& h, double from, double to) {
    int count = 0;
    for (const SoundRequest& s : h.sounds())
        count += s.music == "MBMN" && s.time >= from && s.time < to;
    return count;
}

TEST(PracticeFlow, SizePromptScrambleHomeTwiceAndBackToTheMenu) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.keyAt(10, keyF2);  // sound off: the board is drawn at once
    h.keyAt(11, keyF3);
    h.keyAt(12, "7");
    h.keyAt(12.5, "3");
    h.keyAt(20, keyUp);  // during the scramble: dropped
    h.keyAt(32, keyHome);
    h.keyAt(38, keyHome);
    std::vector<Sighting> seen = {
        {10, 12, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:"},
        {10, 67, "3"},
        {13, 65, "Scrambling..."},
        {12, 63, "You sure?=[HOME]."},
    };
    watch(h, seen);
    h.host.terminal.quietLimit = 5;
    EXPECT_EQ(h.run(), std::nullopt);

    for (const Sighting& s : seen) EXPECT_GE(s.first, 0) << s.text;
    EXPECT_EQ(warblesBetween(h, 11.5, 12.5), 1);  // the 7
    EXPECT_EQ(seen[0].firstPage.at(10, 12).attr, 0x1F);
    // The echo stays two seconds before the board.
    EXPECT_NEAR(seen[2].first - seen[1].first, 2, 0.1);
    EXPECT_NEAR(seen[2].last - seen[2].first, 15, 0.6);
    EXPECT_EQ(test::pictureAt(seen[2].firstPage, 8, 14, 8), ".....LF.");  // the solved board: 1
    EXPECT_EQ(h.game.moves.keystrokeCount, 0);
    EXPECT_EQ(h.text(10, 14, 16), "Practice Puzzles");
}

// The scramble has no use for mouse presses: a click on each tile while it runs is dropped, not
// kept to slide a tile once play begins.
TEST(PracticeFlow, ClicksDuringTheScrambleAreDropped) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.keyAt(10, keyF2);
    h.keyAt(11, keyF3);
    h.keyAt(12, "3");
    // The scramble runs from about 14 s to 29 s; one click on every cell of the 3 x 3 board.
    std::vector<std::pair<int, int>> clicked;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            auto cell = boardCellAt(3, row, column);
            if (!cell) continue;
            const std::pair<int, int> place{cell->row, cell->col};
            if (std::find(clicked.begin(), clicked.end(), place) != clicked.end()) continue;
            clicked.push_back(place);
            h.clickAt(20, row, column);
        }
    }
    ASSERT_EQ(clicked.size(), 9u);
    h.host.terminal.quietLimit = 5;
    EXPECT_EQ(h.run(), std::nullopt);
    EXPECT_NE(h.screen().rowText(13).find("Type Any Key:"), std::string::npos)
        << "the scramble is over and play waits";
    EXPECT_EQ(h.game.moves.keystrokeCount, 0);
    EXPECT_EQ(h.game.moves.moveCount, 0);
}

TEST(PracticeFlow, LettrikaAsksForTheTwoMissingLettersBeforeTheScramble) {
    GameHarness h;
    h.writeFreshArchive();
    // The menu's tune, then C and Q as the missing letters.
    h.host.random.forced = {0.0, 0.1, 0.63};
    h.passStartPages();
    h.keyAt(10, keyF2);
    h.keyAt(11, keyF3);
    h.keyAt(12, "a");
    h.keyAt(15, "c");
    h.keyAt(16, "c");    // named again: nothing happens
    h.keyAt(17, keyUp);  // the warble
    h.keyAt(18, "Q");
    h.keyAt(40, keyHome);
    h.keyAt(46, keyHome);
    std::vector<Sighting> seen = {
        {10, 67, "a"},
        {5, 55, "Missing letters are?"},
        {13, 65, "Scrambling..."},
    };
    watch(h, seen);
    h.host.terminal.quietLimit = 5;
    h.run();

    ASSERT_GE(seen[1].first, 0);
    EXPECT_EQ(h.game.play.missing.first, 3);
    EXPECT_EQ(h.game.play.missing.second, 17);
    const Page& question = seen[1].firstPage;
    // The 5 x 5 letter board, solved, with C left out: D stands third.
    EXPECT_EQ(test::pictureAt(question, 4, 24, 8), "..FUUL..");
    EXPECT_EQ(question.at(4, 26).attr, 0x62);
    EXPECT_EQ(warblesBetween(h, 14, 17.9), 1);
    EXPECT_NEAR(seen[1].last, 18, 0.1);
    EXPECT_NEAR(seen[2].first, 18, 0.1);  // the scramble follows the answer
    EXPECT_EQ(seen[2].firstPage.rowText(5).substr(54, 25), std::string(25, ' '));
    EXPECT_EQ(h.text(10, 14, 16), "Practice Puzzles");
}

// The tile that each scramble note belongs to, with the time it was asked for.
struct Note {
    int tile;
    double time;
};

std::vector<Note> scrambleNotes(GameHarness& h) {
    std::vector<Note> notes;
    for (const SoundRequest& s : h.sounds()) {
        if (s.music.rfind("MFMSL24", 0) != 0) continue;
        std::string note = s.music.substr(7);
        int tile = static_cast<int>(std::string(noteTable).find(note)) / 3 + 1;
        notes.push_back({tile, s.time});
    }
    return notes;
}

TEST(PracticeFlow, ScrambleNotesNeverUndoAMoveAndF2SwitchesThem) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.keyAt(10, keyF3);
    h.keyAt(11, "4");
    // The notes of the solved board follow the menu tune: the scramble starts before 29 s.
    h.keyAt(30, keyF2);
    h.keyAt(34, keyF2);
    h.keyAt(36, "x");
    h.keyAt(70, keyHome);
    h.keyAt(76, keyHome);
    std::vector<Sighting> seen = {{13, 65, "Scrambling..."}};
    watch(h, seen);
    h.host.terminal.quietLimit = 5;
    h.run();

    ASSERT_GE(seen[0].first, 0);
    ASSERT_LT(seen[0].first, 29);
    EXPECT_NEAR(seen[0].last - seen[0].first, 15, 0.6);
    std::vector<Note> notes = scrambleNotes(h);
    ASSERT_GT(notes.size(), 100u);
    EXPECT_NEAR(notes.front().time, seen[0].first, 0.1);
    EXPECT_NEAR(notes.back().time, seen[0].last, 0.3);
    int silent = 0;
    for (std::size_t i = 1; i < notes.size(); ++i) {
        if (notes[i].time - notes[i - 1].time > 1) {
            ++silent;
            EXPECT_NEAR(notes[i - 1].time, 30, 0.3);
            EXPECT_NEAR(notes[i].time, 34, 0.3);
            continue;
        }
        // A move undone would sound the same tile twice in a row.
        ASSERT_NE(notes[i].tile, notes[i - 1].tile) << "note " << i;
    }
    EXPECT_EQ(silent, 1);
    EXPECT_TRUE(h.game.sound.soundOn);
}

TEST(PracticeFlow, ScrambleAcrossMidnightLastsFifteenSecondsAndIsTimed) {
    GameHarness h(86400 - 20, "TIMER=5");
    h.writeFreshArchive();
    h.passStartPages();
    h.keyAt(10, keyF2);
    h.keyAt(11, keyF3);
    h.keyAt(12, "3");
    h.keyAt(32, keyHome);
    h.keyAt(38, keyHome);
    std::vector<Sighting> seen = {{13, 65, "Scrambling..."}, {15, 60, " Level 5"}};
    watch(h, seen);
    h.host.terminal.quietLimit = 5;
    h.run();
    ASSERT_GE(seen[0].first, 0);
    EXPECT_NEAR(seen[0].first, 14, 0.1);  // 23:59:54
    EXPECT_NEAR(seen[0].last - seen[0].first, 15, 0.6);
    EXPECT_EQ(h.game.play.scrambleSeconds, 15);
    EXPECT_GE(seen[1].first, seen[0].last);
    EXPECT_EQ(h.text(10, 14, 16), "Practice Puzzles");
}

}  // namespace
}  // namespace tessix
