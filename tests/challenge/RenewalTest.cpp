// The renewal of a challenge: when a table renews, what the new puzzle is, what reaches the
// archive file, and how soon X ends it, seen in the archive on disk, the screen and the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "challenge/Archive.h"
#include "challenge/ChallengeContext.h"
#include "challenge/Renewal.h"
#include "console/Keys.h"
#include "formats/ArchiveFormat.h"
#include "puzzle/Moves.h"
#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"
#include "support/ChallengeArchives.h"
#include "support/GameHarness.h"
#include "support/SeededRandom.h"
#include "support/Sightings.h"

namespace tessix {
namespace {

using testing::GameHarness;

constexpr std::uint8_t messageAttr = 0x1F;  // bright white on blue
constexpr std::uint8_t clearedAttr = 0x4F;  // bright white on red
const std::string pleaseWait = "Please wait while I create a new Challenge Puzzle for you...";

// Draws the platform's numbers and counts them, so that a test can tell how many bursts a
// renewal made.
class CountingRandom : public RandomSource {
public:
    explicit CountingRandom(RandomSource& inner) : inner_(inner) {}
    double next() override {
        ++draws;
        return inner_.next();
    }
    int draws = 0;

private:
    RandomSource& inner_;
};

struct RenewalFixture {
    RenewalFixture() {
        initSettings(h.game);
        h.game.sound.soundOn = false;
        testing::SeededRandom seed;
        auto image = newArchiveImage(seed);
        h.writeFile(archiveFileName, image);
        readArchive(h.game.archive, h.game.os.files, h.game.io);
        onDisk = h.readFile(archiveFileName);
    }

    void useSize(int n) {
        cc.challengeBoard = readPuzzle(h.game.archive, n);
        h.game.board = storedBoard(n, cc.challengeBoard);
        h.game.moves.moveCount = 123;
    }

    // A table of the size in use whose first place has `first` moves and whose tenth has
    // `tenth`, the places between filled in order; 32767 is an empty place. It is in the file, as
    // the place just taken is when the renewal rule runs.
    void setTable(int first, int tenth) {
        auto& table = h.game.archive.topTen;
        for (int i = 0; i < 10; ++i) {
            int moves = i == 9 ? tenth : first;
            auto& entry = table[static_cast<std::size_t>(i)];
            bool empty = moves == 32767;
            entry.name = empty ? "NO NAME " : "PLAYER" + std::to_string(i) + " ";
            entry.score = moves * 1000 + (empty ? 0 : 90 - i);
        }
        storeTopTen(h.game.archive, h.game.board.boardSize);
        h.writeFile(archiveFileName, image());
        onDisk = image();
    }

    std::vector<std::uint8_t> image() const {
        const auto& bytes = h.game.archive.archiveImage;
        return {bytes.begin(), bytes.end()};
    }

    GameHarness h;
    CountingRandom random{h.game.random};
    PlayContext pc{h.game.io,   h.game.speaker, h.game.board,    h.game.moves,
                   h.game.play, random,         TileSet::numbers};
    ChallengeContext cc{pc, h.game.archive, h.game.os.files};
    std::vector<std::uint8_t> onDisk;
};

std::string puzzleAt(const std::vector<std::uint8_t>& bytes, int base, int n) {
    auto first = bytes.begin() + base + puzzleOffset(n);
    return {first, first + n * n};
}

std::uint32_t counterAt(const std::vector<std::uint8_t>& bytes, int base, int n) {
    return decodeInt32(bytes.data() + base + renewalCounterOffset(n));
}

bool tableIsEmpty(const std::vector<std::uint8_t>& bytes, int base, int n) {
    const auto empty = emptyTopTenEntry();
    for (int i = 1; i <= 10; ++i) {
        auto entry = bytes.begin() + base + topTenEntryOffset(n, i);
        if (!std::equal(empty.begin(), empty.end(), entry)) return false;
    }
    return true;
}

// The positions three moves away from a puzzle, no move undoing the one before: what one burst
// can make of it.
std::set<std::string> oneBurstFrom(const std::string& puzzle, int n) {
    std::set<std::string> found;
    auto walk = [&](auto& self, const Board& board, std::optional<Move> last, int left) -> void {
        if (left == 0) {
            found.insert(boardToString(board));
            return;
        }
        for (Move move : allMoves) {
            if ((last && move == opposite(*last)) || !isLegal(board, move)) continue;
            Board next = board;
            slideTile(next, move);
            self(self, next, move, left - 1);
        }
    };
    Board board = storedBoard(n, puzzle);
    walk(walk, board, std::nullopt, 3);
    return found;
}

// Test names from the cases' own.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

void expectPlayable(const std::string& puzzle, int n) {
    EXPECT_TRUE(isPermutation(puzzle, n));
    EXPECT_TRUE(isSolvable(puzzle, n));
}

struct ThresholdCase {
    const char* name;
    int first;
    int tenth;
    bool renews;
    friend void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }
};

class RenewalRule : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(RenewalRule, RenewsOrStoresTheTable) {
    const ThresholdCase& c = GetParam();
    RenewalFixture f;
    f.useSize(4);
    f.setTable(c.first, c.tenth);
    const auto table = f.h.game.archive.topTen;
    const auto before = f.image();

    renewOrStore(f.cc, 4);

    const auto after = f.image();
    EXPECT_EQ(f.h.game.moves.moveCount, 0);
    if (c.renews) {
        EXPECT_NE(puzzleAt(after, 0, 4), puzzleAt(before, 0, 4));
        expectPlayable(puzzleAt(after, 0, 4), 4);
        EXPECT_EQ(counterAt(after, 0, 4), counterAt(before, 0, 4) + 1);
        EXPECT_TRUE(tableIsEmpty(after, 0, 4));
        EXPECT_EQ(f.h.readFile(archiveFileName), after) << "the archive is written at once";
    } else {
        EXPECT_EQ(puzzleAt(after, 0, 4), puzzleAt(before, 0, 4));
        EXPECT_EQ(counterAt(after, 0, 4), counterAt(before, 0, 4));
        for (int i = 1; i <= 10; ++i) {
            const std::uint8_t* entry = after.data() + topTenEntryOffset(4, i);
            const auto& place = table[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(std::string(entry, entry + 8), place.name) << i;
            EXPECT_EQ(decodeInt32(entry + 8), static_cast<std::uint32_t>(place.score)) << i;
        }
        EXPECT_EQ(f.h.readFile(archiveFileName), f.onDisk) << "the file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, RenewalRule,
    ::testing::Values(ThresholdCase{"First100Tenth109", 100, 109, true},
                      ThresholdCase{"First100Tenth110", 100, 110, false},
                      ThresholdCase{"EmptyTable", 32767, 32767, false},
                      ThresholdCase{"First29789TenthEmpty", 29789, 32767, true},
                      ThresholdCase{"First29788TenthEmpty", 29788, 32767, false},
                      ThresholdCase{"AllFiveMoves", 5, 5, false},
                      ThresholdCase{"AllSixMoves", 6, 6, true}),
    caseName<ThresholdCase>);

TEST(Renewal, XAtOnceLeavesThePuzzleOneBurstFromTheOld) {
    RenewalFixture f;
    f.useSize(5);
    f.setTable(40, 41);
    const std::string old = f.cc.challengeBoard;
    // Typed ahead while the table was shown; other keys are dropped.
    f.h.keyAt(0, "q");
    f.h.keyAt(0, "x");
    std::vector<std::uint8_t> messageAttrs;
    f.h.host.terminal.onPresent = [&](const Page& page) {
        if (page.rowText(25).substr(4, pleaseWait.size()) == pleaseWait) {
            messageAttrs.push_back(page.at(25, 5).attr);
        }
    };

    renewOrStore(f.cc, 5);

    const std::string renewed = puzzleAt(f.image(), 0, 5);
    EXPECT_EQ(oneBurstFrom(old, 5).count(renewed), 1u);
    expectPlayable(renewed, 5);
    EXPECT_EQ(puzzleAt(f.h.readFile(archiveFileName), 0, 5), renewed);
    EXPECT_EQ(f.h.game.console.keyQueue.size(), 0u);
    ASSERT_FALSE(messageAttrs.empty()) << "the message was shown";
    EXPECT_EQ(messageAttrs.front(), messageAttr);
    EXPECT_EQ(f.h.screen().rowText(25).substr(4, 74), std::string(74, ' '));
    EXPECT_EQ(f.h.attr(25, 5), clearedAttr);
    EXPECT_EQ(f.h.attr(25, 78), clearedAttr);
    EXPECT_EQ(f.h.player.queuedNotes(), 0) << "the music has finished";
}

// Another program renewed the challenge while this one made its new puzzle: the file keeps that
// renewal, and this one is dropped.
TEST(Renewal, ARenewalMadeMeanwhileByAnotherIsNotMadeAgain) {
    RenewalFixture f;
    f.useSize(5);
    f.setTable(40, 41);
    std::vector<std::uint8_t> theirs = f.h.readFile(archiveFileName);
    const auto empty = emptyTopTenEntry();
    for (int i = 1; i <= 10; ++i) {
        std::copy(empty.begin(), empty.end(), theirs.begin() + topTenEntryOffset(5, i));
    }
    std::swap(theirs[puzzleOffset(5)], theirs[puzzleOffset(5) + 1]);
    theirs[renewalCounterOffset(5)] += 1;
    f.h.keyAt(1, "x");
    f.h.host.terminal.onPresent = [&, written = false](const Page& page) mutable {
        if (!written && page.rowText(25).substr(4, pleaseWait.size()) == pleaseWait) {
            f.h.writeFile(archiveFileName, theirs);
            written = true;
        }
    };

    renewOrStore(f.cc, 5);

    EXPECT_EQ(f.h.readFile(archiveFileName), theirs);
    EXPECT_EQ(f.image(), theirs) << "and the game goes on with the file as it is";
}

// The way the game goes: the new place is stored in the archive image and written before the
// renewal rule runs, so only emptying the image's table keeps the old one out of the file.
TEST(Renewal, APlaceTakenInABunchedTableLeavesTheFilesTableEmptyAndItsCounterOneHigher) {
    GameHarness h;
    const std::vector<std::uint8_t> bytes = testing::archiveWithBunchedFourTable();
    testing::takeTenthPlace(h, bytes);
    std::vector<testing::Sighting> seen = {{22, 25, "10  A        =>     6 @"},
                                           {25, 5, pleaseWait}};
    testing::watch(h, seen);
    EXPECT_EQ(h.run(), std::nullopt);  // back in the menu, waiting
    for (const testing::Sighting& s : seen) ASSERT_GE(s.first, 0) << s.text;

    const std::vector<std::uint8_t> file = h.readFile(archiveFileName);
    EXPECT_TRUE(tableIsEmpty(file, 0, 4));
    EXPECT_EQ(counterAt(file, 0, 4), counterAt(bytes, 0, 4) + 1);
    EXPECT_NE(puzzleAt(file, 0, 4), puzzleAt(bytes, 0, 4));
    expectPlayable(puzzleAt(file, 0, 4), 4);
}

struct BurstCase {
    const char* name;
    double targetDraw;  // the random fraction that picks the target
    int bursts;
    friend void PrintTo(const BurstCase& c, std::ostream* out) { *out << c.name; }
};

class RenewalLength : public ::testing::TestWithParam<BurstCase> {};

// Without X a renewal makes target + 1 bursts, target = 5000 + 250 k; and its background tune
// starts whatever the sound setting.
TEST_P(RenewalLength, MakesTargetPlusOneBursts) {
    const BurstCase& c = GetParam();
    RenewalFixture f;
    f.useSize(6);
    f.h.host.random.forced = {c.targetDraw, 0.99};  // and tune 7 of the first music

    generateChallenge(f.cc, 6);

    int tunes = 0;
    for (const SoundRequest& request : f.h.sounds()) {
        if (request.music.rfind("MBMNP1", 0) == 0) ++tunes;
    }
    ASSERT_GE(f.h.sounds().size(), 1u);
    EXPECT_EQ(f.h.sounds().front().music, "MBMNP1" + f.h.game.sound.tunes[6]);
    EXPECT_EQ(static_cast<int>(f.h.sounds().size()), tunes) << "no tile notes with sound off";
    EXPECT_EQ(f.random.draws - 1 - tunes, 3 * c.bursts);
    expectPlayable(f.cc.challengeBoard, 6);
    EXPECT_EQ(f.cc.challengeBoard, boardToString(f.h.game.board));
}

INSTANTIATE_TEST_SUITE_P(Targets, RenewalLength,
                         ::testing::Values(BurstCase{"Shortest", 0.0, 5001},
                                           BurstCase{"Middle", 0.5, 8751},
                                           BurstCase{"Longest", 0.9999, 12251}),
                         caseName<BurstCase>);

TEST(Renewal, InTheSecondArchiveChangesOnlyItsOwnSize) {
    RenewalFixture f;
    f.h.game.archive.archiveBase = 480;
    f.h.game.archive.otherArchiveBase = 0;
    f.useSize(5);
    f.setTable(200, 210);
    const auto before = f.image();

    renewOrStore(f.cc, 5);

    const auto after = f.image();
    auto inField = [](int k) {
        return (k >= 480 + 40 && k < 480 + 65) || (k >= 480 + 76 && k < 480 + 80) ||
               (k >= 480 + 240 && k < 480 + 360);
    };
    for (int k = 0; k < 960; ++k) {
        if (!inField(k)) {
            EXPECT_EQ(after[k], before[k]) << "byte " << k;
        }
    }
    EXPECT_NE(puzzleAt(after, 480, 5), puzzleAt(before, 480, 5));
    expectPlayable(puzzleAt(after, 480, 5), 5);
    EXPECT_EQ(counterAt(after, 480, 5), counterAt(before, 480, 5) + 1);
    EXPECT_TRUE(tableIsEmpty(after, 480, 5));
    EXPECT_EQ(f.h.readFile(archiveFileName), after);
    EXPECT_EQ(f.h.game.archive.archiveBase, 480);
}

struct LateX {
    const char* name;
    double at;
    friend void PrintTo(const LateX& c, std::ostream* out) { *out << c.name; }
};

class RenewalWithSound : public ::testing::TestWithParam<LateX> {};

// Every move waits for its note, and a note may wait behind the background tune: X ends the
// renewal within one note all the same.
TEST_P(RenewalWithSound, AnswersXWithinOneNote) {
    RenewalFixture f;
    f.h.game.sound.soundOn = true;
    f.useSize(4);
    f.setTable(100, 101);
    const std::string old = f.cc.challengeBoard;
    const double x = GetParam().at;
    f.h.keyAt(x - 0.05, "a");
    f.h.keyAt(x, "X");
    std::optional<double> clearedAt;
    f.h.host.terminal.onPresent = [&](const Page& page) {
        if (!clearedAt && page.at(25, 5).attr == clearedAttr) clearedAt = f.h.host.clock.peek();
    };

    createChallenge(f.cc, 4);

    ASSERT_TRUE(clearedAt.has_value());
    const double oneNote = 2.0 / 6;  // L6 at tempo 120
    EXPECT_GE(*clearedAt, x);
    EXPECT_LE(*clearedAt, x + oneNote);
    int notes = 0;
    for (const SoundRequest& request : f.h.sounds()) {
        if (request.music.rfind("MFMSL6", 0) == 0) {
            EXPECT_EQ(request.music.size(), 9u) << request.music;
            ++notes;
        }
    }
    EXPECT_GE(notes, 1);
    const std::string renewed = puzzleAt(f.image(), 0, 4);
    EXPECT_NE(renewed, old);
    expectPlayable(renewed, 4);
    EXPECT_EQ(f.h.player.queuedNotes(), 0) << "the music has finished";
}

INSTANTIATE_TEST_SUITE_P(Moments, RenewalWithSound,
                         ::testing::Values(LateX{"BehindTheFirstTune", 1.5},
                                           LateX{"LaterInTheRenewal", 40.0}),
                         caseName<LateX>);

}  // namespace
}  // namespace tessix
