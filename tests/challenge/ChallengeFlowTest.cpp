// Challenge play from the main menu: the stored puzzle, the Top 10 line, a place with the
// player's name, the table on the screen and in the file, and the tables of F7 to F9.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "challenge/ChallengeContext.h"
#include "challenge/TopTenScreens.h"
#include "console/Keys.h"
#include "formats/ArchiveFormat.h"
#include "support/ChallengeArchives.h"
#include "support/GameHarness.h"
#include "support/Sightings.h"

namespace tessix {
namespace {

using testing::archiveWithNearlySolvedFour;
using testing::GameHarness;
using testing::Sighting;

TopTenEntry entryIn(const std::vector<std::uint8_t>& bytes, int base, int n, int place) {
    const std::uint8_t* entry = bytes.data() + base + topTenEntryOffset(n, place);
    return {std::string(entry, entry + topTenNameLength),
            static_cast<std::int32_t>(decodeInt32(entry + topTenNameLength))};
}

// The menu with the sound off, then F4 at 10 s; the board is drawn at once.
void openChallengeFour(GameHarness& h) {
    h.writeFile("ARCHIVE.TSX", archiveWithNearlySolvedFour());
    h.passStartPages();
    h.keyAt(9, keyF2);
    h.keyAt(10, keyF4);
}

// Solves the puzzle with its two moves and types the name, once the menu's tune is over (keys
// typed ahead are dropped while music plays), then confirms it.
void solveAndName(GameHarness& h, const std::vector<testing::Press>& nameKeys) {
    openChallengeFour(h);
    h.keyAt(12, keyLeft);
    h.keyAt(12.5, keyUp);
    h.keyAt(25, nameKeys.front());
    for (std::size_t i = 1; i < nameKeys.size(); ++i) h.key(nameKeys[i], 0.3);
    h.key("y", 0.3);
}

TEST(ChallengeFlow, SolvedWithANameTakesFirstPlaceOnScreenAndOnDisk) {
    GameHarness h;
    solveAndName(h, {"A", "n", "n", keyEnter});
    std::vector<Sighting> seen = {
        {16, 60, "Top 10=32767 @ 0%"},
        {20, 60, "That's Ann     [Y]?"},
        {2, 23, "Top 10 for TESSIX Challenge 4!"},
        {4, 25, " 1  Ann      =>     2 @ 100%"},
        {10, 54, "Challenge 4"},  // the menu
    };
    testing::watch(h, seen);
    h.key("x", 30);  // after the table's music
    h.key(keyF1, 10);
    h.key("x", 2);
    ASSERT_EQ(h.run(), 0);

    for (const Sighting& s : seen) EXPECT_GE(s.first, 0) << s.text;
    const Page& table = seen[3].firstPage;
    EXPECT_EQ(table.at(4, 25).attr, 0xEF) << "the new place blinks";
    EXPECT_EQ(table.at(6, 25).attr, 0x6F);
    EXPECT_EQ(table.rowText(22).substr(24, 28), "10  NO NAME  => 32767 @   0%");
    EXPECT_EQ(table.at(3, 22).ch, cp437::topLeft);
    EXPECT_EQ(table.at(3, 22).attr, 0x6F);
    EXPECT_EQ(table.at(23, 55).ch, cp437::bottomRight);
    EXPECT_EQ(table.at(4, 56).attr, 0x08);  // the shadow
    EXPECT_EQ(table.at(24, 57).attr, 0x08);
    EXPECT_EQ(table.at(3, 56).attr, 0x47);
    EXPECT_EQ(table.at(24, 23).attr, 0x47);
    EXPECT_EQ(table.rowText(25).substr(4, 28), "Press Any Key To Continue...");

    std::vector<std::uint8_t> file = h.readFile("ARCHIVE.TSX");
    EXPECT_EQ(entryIn(file, 0, 4, 1).name, "Ann     ");
    EXPECT_EQ(entryIn(file, 0, 4, 1).score, 2100);
    EXPECT_EQ(entryIn(file, 0, 4, 2).name, "NO NAME ");
    EXPECT_GT(seen[4].last, seen[3].first) << "the menu is back after the table";
}

// The letter Backspace takes back is blank wherever the name goes, not merely overwritten by the
// next one.
TEST(ChallengeFlow, BackspaceBlanksTheLetterItTakesOnScreenAndOnDisk) {
    GameHarness h;
    solveAndName(h, {"A", "B", keyBackspace, keyEnter});
    std::vector<Sighting> seen = {{20, 60, "That's A       [Y]?"},
                                  {4, 25, " 1  A        =>     2 @ 100%"}};
    testing::watch(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);  // the table waits for its key
    for (const Sighting& s : seen) EXPECT_GE(s.first, 0) << s.text;
    EXPECT_EQ(entryIn(h.readFile("ARCHIVE.TSX"), 0, 4, 1).name, "A       ");
}

TEST(ChallengeFlow, TheTableReachesTheFileBeforeItIsShown) {
    GameHarness h;
    solveAndName(h, {"B", "O", "B", keyEnter});
    std::vector<std::uint8_t> onShow;
    h.host.terminal.onPresent = [&](const Page& page) {
        if (onShow.empty() && page.rowText(2).find("Top 10 for TESSIX") != std::string::npos) {
            onShow = h.readFile("ARCHIVE.TSX");
        }
    };
    EXPECT_EQ(h.run(), std::nullopt);  // the table still waits for its key
    ASSERT_FALSE(onShow.empty());
    EXPECT_EQ(entryIn(onShow, 0, 4, 1).name, "BOB     ");
}

TEST(ChallengeFlow, LeftWithHomeChangesNothing) {
    GameHarness h;
    openChallengeFour(h);
    h.keyAt(12, keyLeft);
    h.keyAt(13, keyHome);
    h.keyAt(19, keyHome);
    h.key(keyF1, 5);
    h.key("x", 2);
    ASSERT_EQ(h.run(), 0);
    EXPECT_EQ(h.readFile("ARCHIVE.TSX"), archiveWithNearlySolvedFour());
}

TEST(ChallengeFlow, F7ShowsTheTableOfTheArchiveInUseWithoutABlinkingLine) {
    GameHarness h;
    std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
    const std::string name = "ZED     ";
    std::copy(name.begin(), name.end(), bytes.begin() + 480 + topTenEntryOffset(4, 1));
    auto score = encodeInt32(57093);
    std::copy(score.begin(), score.end(), bytes.begin() + 480 + topTenEntryOffset(4, 1) + 8);
    h.writeFile("ARCHIVE.TSX", bytes);
    h.passStartPages();
    h.keyAt(9, keyF2);
    h.keyAt(10, keyAltX);
    h.keyAt(12, keyF7);
    std::vector<Sighting> seen = {{4, 25, " 1  ZED      =>    57 @  93%"}};
    testing::watch(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);
    ASSERT_GE(seen[0].first, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(seen[0].firstPage.at(2 * i + 2, 25).attr, 0x6F) << i;
}

// What another player writes while this game is between two screens: run once, when the text
// first shows at its place.
void whenShown(GameHarness& h, int row, int column, const std::string& text,
               std::function<void()> action) {
    h.host.terminal.onPresent = [row, column, text, action,
                                 done = false](const Page& page) mutable {
        if (done || page.rowText(row).compare(static_cast<std::size_t>(column - 1), text.size(),
                                              text) != 0) {
            return;
        }
        done = true;
        action();
    };
}

// Watches for the texts beside what the presented pages already do (another player's write).
void watchBeside(GameHarness& h, std::vector<Sighting>& seen) {
    auto before = h.host.terminal.onPresent;
    testing::watch(h, seen);
    auto watcher = h.host.terminal.onPresent;
    h.host.terminal.onPresent = [before, watcher](const Page& page) {
        before(page);
        watcher(page);
    };
}

void putEntry(std::vector<std::uint8_t>& bytes, int base, int n, int place, const std::string& name,
              std::uint32_t score) {
    std::uint8_t* entry = bytes.data() + base + topTenEntryOffset(n, place);
    std::copy(name.begin(), name.end(), entry);
    auto encoded = encodeInt32(score);
    std::copy(encoded.begin(), encoded.end(), entry + topTenNameLength);
}

// Solved in two moves at 100 %, the name Ann typed and confirmed.
void solveAsAnn(GameHarness& h) {
    h.keyAt(12, keyLeft);
    h.keyAt(12.5, keyUp);
    h.keyAt(25, "A");
    for (const char* key : {"n", "n", "\r", "y"}) h.key(key, 0.3);
}

// Another player's place, taken while this one types the name, stays in the table: the place is
// taken in the table as it stands in the file by then.
TEST(SharedChallenge, APlaceTakenByAnotherWhileTheNameIsTypedIsKept) {
    GameHarness h;
    openChallengeFour(h);
    solveAsAnn(h);
    whenShown(h, 18, 60, "Your name is?", [&] {
        std::vector<std::uint8_t> theirs = archiveWithNearlySolvedFour();
        putEntry(theirs, 0, 4, 1, "BOB     ", 2100);
        h.writeFile("ARCHIVE.TSX", theirs);
    });
    EXPECT_EQ(h.run(), std::nullopt);  // the table waits for its key
    std::vector<std::uint8_t> file = h.readFile("ARCHIVE.TSX");
    EXPECT_EQ(entryIn(file, 0, 4, 1).name, "BOB     ");
    EXPECT_EQ(entryIn(file, 0, 4, 2).name, "Ann     ") << "as good as BOB, so below him";
    EXPECT_EQ(entryIn(file, 0, 4, 2).score, 2100);
    EXPECT_EQ(entryIn(file, 0, 4, 3).name, "NO NAME ");
    EXPECT_EQ(h.text(6, 25, 28), " 2  Ann      =>     2 @ 100%");
    EXPECT_EQ(h.attr(6, 25), 0xEF) << "her place blinks";
    EXPECT_EQ(h.text(4, 25, 28), " 1  BOB      =>     2 @ 100%");
    EXPECT_FALSE(h.game.os.files.exists("ARC4BEST.TSX")) << "no first place, no best record";
}

// The check for a place reads the table as it is when the game ends: ten better results that
// others wrote while this one played leave it no place, and no name is asked.
TEST(SharedChallenge, TheCheckForAPlaceReadsTheTableWhenTheGameEnds) {
    GameHarness h;
    openChallengeFour(h);
    solveAsAnn(h);
    std::vector<std::uint8_t> theirs = archiveWithNearlySolvedFour();
    for (int i = 1; i <= 10; ++i) putEntry(theirs, 0, 4, i, "CAROL   ", 1100u);
    whenShown(h, 16, 60, "Top 10=", [&] { h.writeFile("ARCHIVE.TSX", theirs); });
    std::vector<Sighting> seen = {{18, 60, "Sorry...Try Again!"}, {18, 60, "Your name is?"}};
    watchBeside(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);
    EXPECT_GE(seen[0].first, 0);
    EXPECT_LT(seen[1].first, 0) << "no name asked";
    EXPECT_EQ(h.readFile("ARCHIVE.TSX"), theirs);
}

struct RenewedCase {
    const char* name;
    int row;  // the screen line at which another player renews the challenge
    const char* text;
    bool nameAsked;
};

class RenewedMeanwhile : public ::testing::TestWithParam<RenewedCase> {};

// A result for a puzzle that another player renewed meanwhile stays out of the new puzzle's
// table, and the player is told where "Sorry...Try Again!" would stand.
TEST_P(RenewedMeanwhile, TheResultStaysOutOfTheNewPuzzlesTable) {
    const RenewedCase& c = GetParam();
    GameHarness h;
    openChallengeFour(h);
    solveAsAnn(h);
    std::vector<std::uint8_t> renewed = testing::freshArchiveBytes();  // a solved puzzle
    renewed[puzzleOffset(4) + 36] = 7;  // and its renewal counter moved on
    whenShown(h, c.row, 60, c.text, [&] { h.writeFile("ARCHIVE.TSX", renewed); });
    std::vector<Sighting> seen = {{18, 60, "Puzzle Was Renewed!"},
                                  {19, 60, "Try The New One!"},
                                  {18, 60, "Your name is?"},
                                  {10, 54, "Challenge 4"}};
    watchBeside(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);
    ASSERT_GE(seen[0].first, 0);
    EXPECT_EQ(seen[0].firstPage.at(18, 60).attr, 0x1F);
    EXPECT_EQ(seen[0].firstPage.rowText(18).substr(59, 20), "Puzzle Was Renewed! ");
    EXPECT_GE(seen[1].first, 0);
    EXPECT_EQ(seen[2].first >= 0, c.nameAsked);
    EXPECT_GE(seen[3].last, seen[0].first + 3) << "back to the menu after 3 seconds";
    EXPECT_EQ(h.readFile("ARCHIVE.TSX"), renewed) << "the new puzzle's table is as it was";
    EXPECT_FALSE(h.game.os.files.exists("ARC4BEST.TSX"));
}

INSTANTIATE_TEST_SUITE_P(Moments, RenewedMeanwhile,
                         ::testing::Values(RenewedCase{"WhilePlaying", 16, "Top 10=", false},
                                           RenewedCase{"WhileTheNameIsTyped", 18, "Your name is?",
                                                       true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The best file cannot be read (a folder of its name, which is no missing file to start afresh):
// the first place is kept in the table all the same, and the message names the best file.
TEST(SharedChallenge, AnUnwritableBestFileKeepsThePlaceAndIsNamed) {
    GameHarness h;
    openChallengeFour(h);
    solveAsAnn(h);
    const std::string best = h.host.folder.path() + "/ARC4BEST.TSX";
    std::filesystem::create_directory(best);
    EXPECT_EQ(h.run(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(best));
    std::vector<std::uint8_t> file = h.readFile("ARCHIVE.TSX");
    EXPECT_EQ(entryIn(file, 0, 4, 1).name, "Ann     ");
    EXPECT_EQ(h.text(5, 5, 56), "File Error Occurred!! Check Path, Make Sure ARC4BEST.TSX");
}

// The "Top 10=" line and F7 show what other players wrote after this game read the file.
TEST(SharedChallenge, TablesAreReadWhenTheyAreShown) {
    GameHarness h;
    openChallengeFour(h);  // F4 at 10 s
    std::vector<std::uint8_t> theirs = archiveWithNearlySolvedFour();
    for (int i = 1; i <= 10; ++i) putEntry(theirs, 0, 4, i, "CAROL   ", 40101u - i);
    std::vector<std::uint8_t> later = theirs;
    putEntry(later, 0, 4, 1, "DAVE    ", 30100u);
    h.keyAt(13, keyHome);
    h.keyAt(19, keyHome);
    h.key(keyF7, 5);
    std::vector<Sighting> seen = {{16, 60, "Top 10=   40 @ 91%"},
                                  {4, 25, " 1  DAVE     =>    30 @ 100%"}};
    testing::watch(h, seen);
    auto watcher = h.host.terminal.onPresent;
    int writes = 0;
    h.host.terminal.onPresent = [&](const Page& page) {
        // At the menu, before F4; then while the puzzle is played, which leaves with Home.
        if (writes == 0 && page.rowText(6).substr(13, 8) == "Goto DOS") {
            h.writeFile("ARCHIVE.TSX", theirs);
            ++writes;
        } else if (writes == 1 && page.rowText(16).substr(59, 7) == "Top 10=") {
            h.writeFile("ARCHIVE.TSX", later);
            ++writes;
        }
        watcher(page);
    };
    EXPECT_EQ(h.run(), std::nullopt);
    EXPECT_EQ(writes, 2);
    EXPECT_GE(seen[0].first, 0) << "the tenth place of the file as it is when play starts";
    EXPECT_GT(seen[1].first, seen[0].first) << "F7 reads the file again";
}

TEST(TopTenLines, PlaceNameMovesAndEfficiencyInTheirColumns) {
    EXPECT_EQ(topTenLine(1, {"ANN     ", 123087}), " 1  ANN      =>   123 @  87%");
    EXPECT_EQ(topTenLine(10, {"NO NAME ", 32767000}), "10  NO NAME  => 32767 @   0%");
    EXPECT_EQ(topTenThresholdLine({"ANN     ", 123085}), "Top 10=  123 @ 85%");
    EXPECT_EQ(topTenThresholdLine({"NO NAME ", 32767000}), "Top 10=32767 @ 0%");
}

// The name editor, on its own: the keys typed, the name it returns, and its sounds.
struct NameCase {
    const char* name;
    std::vector<testing::Press> keys;
    std::string result;
    int bells;
    int warbles;
    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class NameEditorTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameEditorTest, ReturnsEightCharactersAndSignalsWhatItRefuses) {
    const NameCase& c = GetParam();
    GameHarness h;
    for (const testing::Press& key : c.keys) h.key(key, 0.2);
    PlayContext play = h.game.playContext();
    ChallengeContext ctx{play, h.game.archive, h.game.os.files};
    EXPECT_EQ(readPlayerName(ctx, 8), c.result);
    EXPECT_EQ(h.game.console.display.rowText(19).substr(59, 8), c.result);
    EXPECT_EQ(static_cast<int>(h.host.terminal.bells.size()), c.bells);
    int warbles = 0;
    for (const SoundRequest& s : h.sounds()) warbles += s.music == "MBMN";
    EXPECT_EQ(warbles, c.warbles);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NameEditorTest,
    ::testing::Values(
        NameCase{
            "EightLettersEndTheName", {"A", "B", "C", "D", "E", "F", "G", "H"}, "ABCDEFGH", 0, 0},
        NameCase{"EnterEndsAShortName", {"A", "b", "\r"}, "Ab      ", 0, 0},
        NameCase{"EnterAtOnceGivesBlanks", {"\r"}, "        ", 0, 0},
        NameCase{"EscClearsAndRings", {"A", "B", "\x1b", "C", "\r"}, "C       ", 1, 0},
        NameCase{"BackspaceFirstRings", {"\b", "Z", "\r"}, "Z       ", 1, 0},
        NameCase{"BackspaceTakesTheLastBack", {"A", "B", "\b", "C", "\r"}, "AC      ", 0, 0},
        NameCase{"BackspaceBlanksWhatItTakes", {"A", "B", "\b", "\r"}, "A       ", 0, 0},
        NameCase{"OtherKeysWarbleAndCostNoPlace",
                 {"A", "!", keyUp, keyF3, "9", "\r"},
                 "A9      ",
                 0,
                 3}),
    [](const auto& test) { return test.param.name; });

TEST(EnterScore, AResultNoBetterThanTheTenthGetsSorryAndNoName) {
    GameHarness h;
    h.game.archive.topTen.fill({"BEST    ", 1100});
    h.game.moves.moveCount = 1;
    h.game.moves.efficiency = 100;
    PlayContext play = h.game.playContext();
    ChallengeContext ctx{play, h.game.archive, h.game.os.files};
    double start = h.host.clock.peek();
    enterScore(ctx);
    EXPECT_EQ(ctx.archive.newRank, 0);
    EXPECT_EQ(h.text(18, 60, 18), "Sorry...Try Again!");
    ASSERT_EQ(h.sounds().size(), 2u);
    EXPECT_EQ(h.sounds()[0].hertz, 350);
    EXPECT_EQ(h.sounds()[0].ticks, 2);
    EXPECT_EQ(h.sounds()[1].hertz, 300);
    EXPECT_EQ(h.sounds()[1].ticks, 4);
    EXPECT_GE(h.host.clock.peek() - start, 3);
    EXPECT_EQ(h.game.archive.topTen[9].name, "BEST    ");
}

}  // namespace
}  // namespace tessix
