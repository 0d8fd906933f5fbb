// The review of a challenge's first-place solution with Ctrl+F10: when it is refused, how the best
// file's record is found and shown, and the replay to its end and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge/Review.h"
#include "console/Keys.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "puzzle/MovePacking.h"
#include "support/GameHarness.h"
#include "support/Sightings.h"

namespace tessix {
namespace {

using testing::GameHarness;
using testing::Sighting;

// Left puts tile 11 back, Up tile 12.
const int nearlySolved[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};

// A tile is stored as the byte 128 plus its value, so the blank becomes 128 and tile 15 becomes
// 143.
std::string puzzleBytes() {
    std::string bytes;
    for (int v : nearlySolved) bytes += static_cast<char>(128 + v);
    return bytes;
}

// The size-4 challenge two moves from HOME, with as many named places as asked.
std::vector<std::uint8_t> archiveWithNames(int names) {
    std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
    std::string puzzle = puzzleBytes();
    std::copy(puzzle.begin(), puzzle.end(), bytes.begin() + puzzleOffset(4));
    for (int place = 1; place <= names; ++place) {
        std::uint8_t* entry = bytes.data() + topTenEntryOffset(4, place);
        // Taking the last digit keeps the name at eight characters: place 10 gives "PLAYER0 ".
        std::string name = "PLAYER" + std::to_string(place % 10) + " ";
        std::copy(name.begin(), name.end(), entry);
        auto score = encodeInt32(static_cast<std::uint32_t>((10 + place) * 1000 + 50));
        std::copy(score.begin(), score.end(), entry + topTenNameLength);
    }
    return bytes;
}

// The fixed date and time are the ones the first test looks for on the screen. The result of
// packMoves is dereferenced at once, so the moves must be a string that can be packed.
BestRecord record(std::uint8_t mark, const std::string& moves, std::string name = "ANN     ",
                  std::string puzzle = puzzleBytes()) {
    return {mark,
            std::move(puzzle),
            std::move(name),
            2100,
            makeTimeStamp(3, 15, 1994, 14, 5, 33),
            *packMoves(moves)};
}

// The records follow one another without header or separator and in the given order, which the
// case with a declined record relies on.
void writeBestFile(GameHarness& h, const std::vector<BestRecord>& records) {
    std::vector<std::uint8_t> bytes;
    for (const BestRecord& r : records) {
        auto encoded = encodeBestRecord(r);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    h.writeFile("ARC4BEST.TSX", bytes);
}

// The menu with the sound off, F4 at 10 s, and the keys of the play from 12 s.
void playChallengeFour(GameHarness& h, int names,
                       std::vector<std::pair<double, testing::Press>> keys) {
    h.writeFile("ARCHIVE.TSX", archiveWithNames(names));
    h.passStartPages();
    h.keyAt(9, keyF2);
    h.keyAt(10, keyF4);
    for (auto& [at, key] : keys) h.keyAt(at, key);
}

// Ten names let the review start, and the verified mark lets it run without a question. After the
// reset 13 of the 16 cells hold their right tile again (1 to 10 and 13 to 15), which gives the
// 81.25 % checked at the end.
TEST(Review, AVerifiedSolutionIsReplayedMoveByMoveAndTheChallengeReset) {
    GameHarness h;
    writeBestFile(h, {record(bestMarkVerified, "LU")});
    playChallengeFour(h, 10, {{12, keyCtrlF10}, {13.5, "q"}});
    std::vector<Sighting> seen = {
        {18, 60, "ANN's Score on"}, {19, 60, " 3-15-1994 at"}, {20, 60, "14:05:33"},
        {23, 65, "1 Moves!"},       {23, 65, "2 Moves!"},      {22, 65, "100 % Done."},
        {18, 60, "    "},
    };
    // Must come before run, since the sightings are filled in while the game plays; a text that
    // never appears is left with a negative time.
    testing::watch(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);
    for (const Sighting& s : seen) ASSERT_GE(s.first, 0) << s.text;
    EXPECT_NEAR(seen[3].first - seen[0].first, 0.5, 0.1);  // a move every half second
    EXPECT_NEAR(seen[4].first - seen[3].first, 0.5, 0.1);
    // Solved, the replay goes on: tune 1, then the key typed meanwhile ends the wait.
    bool tuneOne = false;
    // Music counts only after the second move is shown, so that an earlier tune cannot satisfy the
    // check.
    for (const SoundRequest& s : h.sounds())
        tuneOne |= s.time > seen[4].first && s.music.find("CEGAGEDFAGF") != std::string::npos;
    EXPECT_TRUE(tuneOne);
    // The Esc that follows puts back the stored scramble with blank counts.
    EXPECT_EQ(h.text(22, 65, 14), "81.25 % Done. ");
    EXPECT_EQ(h.text(23, 65, 14), std::string(14, ' '));
    EXPECT_EQ(h.text(18, 60, 20), std::string(20, ' '));
    EXPECT_EQ(h.game.moves.keystrokeCount, 0);
}

struct RefusalCase {
    const char* name;
    int names;
    std::vector<std::pair<double, testing::Press>> keys;  // Ctrl+F10 comes at 14 s
    const char* message;
    int warbles;
};

class ReviewRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReviewRefusal, ShowsWhyForThreeSeconds) {
    const RefusalCase& c = GetParam();
    GameHarness h;
    auto keys = c.keys;
    keys.push_back({14, keyCtrlF10});
    playChallengeFour(h, c.names, keys);
    std::vector<Sighting> seen = {{20, 60, c.message}};
    testing::watch(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);
    ASSERT_GE(seen[0].first, 0);
    EXPECT_NEAR(seen[0].last - seen[0].first, 3, 0.1);
    EXPECT_EQ(h.text(20, 60, 20), std::string(20, ' '));
    int warbles = 0;
    for (const SoundRequest& s : h.sounds()) warbles += s.music == "MBMN" && s.time >= 14;
    EXPECT_EQ(warbles, c.warbles);
}

// Nine names are one too few, and ten names with a move made are refused for the move. With that
// move undone the review gets as far as the best file, which playChallengeFour does not write.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewRefusal,
    ::testing::Values(
        RefusalCase{"NineNames", 9, {}, "Ten Trials Needed!", 1},
        RefusalCase{"OneMoveMade", 10, {{12, keyLeft}}, "Reset then Review!", 0},
        // Undone back to the start counts as no move: the review goes on to the file.
        RefusalCase{
            "AMoveUndone", 10, {{12, keyLeft}, {13, keyBackspace}}, "No ARC4BEST.TSX?!!  ", 1}),
    [](const auto& test) { return test.param.name; });

struct LoadCase {
    const char* name;
    std::vector<BestRecord> records;
    std::vector<testing::Press> answers;
    bool found;
    const char* message;  // last seen at (20, 60) before the result
};

class LoadBestSolution : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadBestSolution, FindsTheRecordOfThePuzzle) {
    const LoadCase& c = GetParam();
    GameHarness h;
    writeBestFile(h, c.records);
    h.game.board = storedBoard(4, puzzleBytes());
    // This is later than the three seconds of the notice, so that the key meets the question and
    // not the notice.
    for (const testing::Press& key : c.answers) h.key(key, 3.5);
    std::vector<Sighting> seen = {{20, 60, c.message}};
    testing::watch(h, seen);
    PlayContext ctx = h.game.playContext();
    auto found = loadBestSolution(ctx, h.game.os.files, puzzleBytes());
    ASSERT_EQ(found.has_value(), c.found);
    if (found) {
        // In the case with two records the first holds "DD", so "LU" proves that the declined one
        // was passed over.
        EXPECT_EQ(unpackMoves(found->packedMoves), "LU");
    }
    EXPECT_GE(seen[0].first, 0);
}

// Fifteen tiles 1 and a blank: as long as a size-4 puzzle, but unequal to the one sought.
const std::string otherPuzzle = std::string(15, static_cast<char>(129)) + static_cast<char>(128);

// The '_' mark brings up the question; "Y" accepts, while "n" and "x" both decline. Declining does
// not end the search: the next record of the same puzzle is tried, and only when none is left is
// there no solution.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadBestSolution,
    ::testing::Values(
        LoadCase{"UncheckedDeclined", {record('_', "LU")}, {"n"}, false, "No Solution Found!"},
        LoadCase{"UncheckedTaken", {record('_', "LU")}, {"Y"}, true, "View Anyway?"},
        LoadCase{"DeclinedThenTheNextRecord",
                 {record('_', "DD"), record(bestMarkVerified, "LU")},
                 {"x"},
                 true,
                 "Not Checked..."},
        LoadCase{"OtherPuzzlesOnly",
                 {record(bestMarkVerified, "LU", "ANN     ", otherPuzzle)},
                 {},
                 false,
                 "No Solution Found!"}),
    [](const auto& test) { return test.param.name; });

// The question stands alone on its line: nothing of the longer notice before it is left.
TEST(LoadBestSolution, AnUncheckedRecordIsNotedThenAskedAboutOnAClearedLine) {
    GameHarness h;
    writeBestFile(h, {record('_', "LU")});
    h.game.board = storedBoard(4, puzzleBytes());
    h.key("n", 3.5);
    // Both texts start at the same cell, so their times show the order and how long the notice
    // stood.
    std::vector<Sighting> seen = {{20, 60, "Not Checked..."}, {20, 60, "View Anyway?"}};
    testing::watch(h, seen);
    PlayContext ctx = h.game.playContext();
    EXPECT_FALSE(loadBestSolution(ctx, h.game.os.files, puzzleBytes()));
    ASSERT_GE(seen[1].first, 0);
    EXPECT_NEAR(seen[1].first - seen[0].first, 3, 0.1);
    // Columns count from 1, so column 60 is index 59. "Not Checked..." has 14 characters and the
    // question 12, so without the clearing two dots would remain behind it.
    EXPECT_EQ(seen[1].firstPage.rowText(20).substr(59, 20), "View Anyway?" + std::string(8, ' '));
}

TEST(LoadBestSolution, AMissingFileWarblesAndNamesIt) {
    GameHarness h;
    // The digit in the file name follows the board's size, here 6, and not the puzzle passed
    // below, which is a size-4 one.
    h.game.board = solvedBoard(6);
    std::vector<Sighting> seen = {{20, 60, "No ARC6BEST.TSX?!!  "}};
    testing::watch(h, seen);
    PlayContext ctx = h.game.playContext();
    EXPECT_FALSE(loadBestSolution(ctx, h.game.os.files, puzzleBytes()));
    EXPECT_GE(seen[0].first, 0);
    EXPECT_EQ(h.sounds().front().music, "MBMN");
}

TEST(SolutionScore, NameWithoutItsBlanksAndTheDateWithTheMonthsBlank) {
    GameHarness h;
    // Eight blanks trim to an empty name, so the line starts with "'s".
    BestRecord december = record(bestMarkVerified, "LU", "        ");
    december.timeStamp = makeTimeStamp(12, 5, 1994, 9, 7, 3);
    showSolutionScore(h.game.console, december);
    const Page& page = h.game.console.display;
    // The explicit length keeps the final zero in the expected string: the cell after the eleven
    // characters must still be unwritten.
    EXPECT_EQ(page.rowText(18).substr(59, 12), std::string("'s Score on\0", 12));
    // A blank stands before the month, which gets no leading zero, while the day does: " 3-15" in
    // the replay test, " 12-05" here.
    EXPECT_EQ(page.rowText(19).substr(59, 14), " 12-05-1994 at");
    EXPECT_EQ(page.rowText(20).substr(59, 8), "09:07:03");
}

}  // namespace
}  // namespace tessix
