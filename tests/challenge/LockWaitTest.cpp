// A place taken while another program holds the lock of the archive or of the best file: after a
// moment the play screen says which file it waits for, Esc gives the place up and says so, and a
// lock let go meanwhile takes the place as if nobody had held it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/Keys.h"
#include "formats/ArchiveFormat.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/FileLock.h"
#include "support/ChallengeArchives.h"
#include "support/GameHarness.h"
#include "support/Sightings.h"

namespace tessix {
namespace {

using testing::archiveWithNearlySolvedFour;
using testing::GameHarness;
using testing::Sighting;

std::string firstName(const std::vector<std::uint8_t>& archive) {
    const std::uint8_t* entry = archive.data() + topTenEntryOffset(4, 1);
    return std::string(entry, entry + topTenNameLength);
}

// The size-4 challenge solved with its two moves and the name Ann confirmed at 26.2 s, a first
// place that writes the archive and then the best file.
constexpr double confirmedAt = 26.2;

void solveAsAnn(GameHarness& h) {
    h.writeFile("ARCHIVE.TSX", archiveWithNearlySolvedFour());
    h.passStartPages();
    h.keyAt(9, keyF2);
    h.keyAt(10, keyF4);
    h.keyAt(12, keyLeft);
    h.keyAt(12.5, keyUp);
    h.keyAt(25, "A");
    for (const char* key : {"n", "n", "\r", "y"}) h.key(key, 0.3);
}

struct HeldCase {
    const char* name;
    const char* file;  // whose lock this test holds
};

class HeldLock : public ::testing::TestWithParam<HeldCase> {};

// Esc while the wait is shown: neither file is written, and the player is told which file
// stayed locked. The wait blocks on the keyboard between its attempts: a wait that spun would
// draw the screen over and over.
TEST_P(HeldLock, IsShownAfterAMomentAndEscGivesThePlaceUp) {
    const HeldCase& c = GetParam();
    const std::string name = c.file;
    GameHarness h;
    solveAsAnn(h);
    h.keyAt(28, keyEsc);
    h.writeFile("ARC4BEST.TSX", {});  // an empty best file: one with no records yet
    DirectoryFiles other(h.host.folder.path());
    std::unique_ptr<FileLock> lock = other.lockFile(name);
    ASSERT_TRUE(lock->held());

    std::vector<Sighting> seen = {{21, 60, "Waiting For"},         {22, 60, name + ", Locked"},
                                  {23, 60, "By Another Program."}, {24, 60, "[Esc] Gives Up."},
                                  {18, 60, "Place Not Written:"},  {19, 60, name + " Is"},
                                  {20, 60, "Locked Elsewhere."},   {2, 23, "Top 10 for TESSIX"}};
    testing::watch(h, seen);
    auto watcher = h.host.terminal.onPresent;
    int drawnWhileWaiting = 0;
    h.host.terminal.onPresent = [&](const Page& page) {
        watcher(page);
        const double now = h.host.clock.peek();
        if (now > confirmedAt + 0.1 && now < 27.9) ++drawnWhileWaiting;
    };
    EXPECT_EQ(h.run(), std::nullopt);  // back in the main menu

    for (int k = 0; k < 4; ++k) {
        ASSERT_GE(seen[k].first, 0) << seen[k].text;
        EXPECT_GE(seen[k].first, confirmedAt + 0.5) << "not before a moment has passed";
        EXPECT_LT(seen[k].first, confirmedAt + 0.7) << "nor much later";
        EXPECT_LT(seen[k].last, 28.0 + 0.1) << "and gone with the Esc";
    }
    for (int k = 4; k < 7; ++k) {
        EXPECT_GE(seen[k].first, 28.0) << seen[k].text;
    }
    EXPECT_LT(seen[7].first, 0) << "no table shown";
    EXPECT_LT(drawnWhileWaiting, 200) << "the wait spins";
    EXPECT_EQ(h.readFile("ARCHIVE.TSX"), archiveWithNearlySolvedFour());
    EXPECT_TRUE(h.readFile("ARC4BEST.TSX").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, HeldLock,
                         ::testing::Values(HeldCase{"TheArchive", "ARCHIVE.TSX"},
                                           HeldCase{"TheBestFile", "ARC4BEST.TSX"}),
                         [](const auto& test) { return test.param.name; });

// The other program lets go while the wait is shown: the place is taken, the wait is gone.
TEST(HeldLock, LetGoMeanwhileTakesThePlace) {
    GameHarness h;
    solveAsAnn(h);
    DirectoryFiles other(h.host.folder.path());
    std::unique_ptr<FileLock> lock = other.lockFile("ARCHIVE.TSX");
    ASSERT_TRUE(lock->held());
    std::vector<Sighting> seen = {{21, 60, "Waiting For"}, {2, 23, "Top 10 for TESSIX"}};
    testing::watch(h, seen);
    auto watcher = h.host.terminal.onPresent;
    h.host.terminal.onPresent = [&](const Page& page) {
        watcher(page);
        if (seen[0].first >= 0 && lock) lock.reset();
    };
    EXPECT_EQ(h.run(), std::nullopt);  // the table waits for its key
    ASSERT_GE(seen[0].first, 0);
    ASSERT_GE(seen[1].first, 0);
    EXPECT_LT(seen[1].first - seen[0].first, 0.2) << "taken at the next attempt";
    EXPECT_LT(seen[0].last, seen[1].first);
    EXPECT_EQ(firstName(h.readFile("ARCHIVE.TSX")), "Ann     ");
    EXPECT_FALSE(h.readFile("ARC4BEST.TSX").empty());
}

// A lock file that is there but refuses the player: others lock it, so the game must not write
// without it. It says what is wrong and what to do, and writes nothing.
TEST(HeldLock, ALockFileThatRefusesThePlayerIsNamedAndNothingIsWritten) {
    if (!testing::unprivilegedUser()) GTEST_SKIP() << "no unprivileged user to run as";
    int status = testing::asUnprivileged([] {
        GameHarness h;
        solveAsAnn(h);
        const std::string lockFile = h.host.folder.path() + "/.ARCHIVE.TSX.lock";
        testing::putBytes(lockFile, {});
        ::chmod(lockFile.c_str(), 0);  // as another user's lock file of mode 0600 would be
        if (h.run() != 1) return 1;
        const std::string said =
            "Cannot Lock ARCHIVE.TSX!! Its Lock File .ARCHIVE.TSX.lock Refuses You.";
        if (h.text(5, 5, static_cast<int>(said.size())) != said) return 2;
        const std::string todo = "Nothing Was Written. Ask Its Owner To Make It Writable For You,";
        if (h.text(6, 5, static_cast<int>(todo.size())) != todo) return 3;
        if (h.readFile("ARCHIVE.TSX") != archiveWithNearlySolvedFour()) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: no failure status, 2 and 3: other words, 4: written";
}

// The renewal after the table waits on its own line, and Esc gives it up: the place stays in
// the table, the puzzle and its counter as they were.
TEST(HeldLock, EscGivesTheRenewalUpAndThePlaceStays) {
    GameHarness h;
    const std::vector<std::uint8_t> bytes = testing::archiveWithBunchedFourTable();
    testing::takeTenthPlace(h, bytes);

    const std::string waiting =
        "Waiting for ARCHIVE.TSX, locked by another program... [Esc] gives up.";
    std::vector<Sighting> seen = {
        {25, 5, "Please wait while I create a new Challenge Puzzle for you..."},
        {25, 5, waiting},
        {25, 5, "The new puzzle was not written: ARCHIVE.TSX stayed locked."}};
    testing::watch(h, seen);
    auto watcher = h.host.terminal.onPresent;
    DirectoryFiles other(h.host.folder.path());
    std::unique_ptr<FileLock> lock;
    bool escaped = false;
    h.host.terminal.onPresent = [&](const Page& page) {
        watcher(page);
        // Taken once the place is written and the new puzzle is being made.
        if (seen[0].first >= 0 && !lock) lock = other.lockFile("ARCHIVE.TSX");
        if (seen[1].first >= 0 && !escaped) {
            h.host.terminal.keyAt(h.host.clock.peek() + 0.2, keyEsc);
            escaped = true;
        }
    };
    EXPECT_EQ(h.run(), std::nullopt);  // back in the menu
    for (const Sighting& s : seen) ASSERT_GE(s.first, 0) << s.text;
    EXPECT_GE(seen[2].first, seen[1].first + 0.2);

    const std::vector<std::uint8_t> file = h.readFile("ARCHIVE.TSX");
    const std::uint8_t* tenth = file.data() + topTenEntryOffset(4, 10);
    EXPECT_EQ(std::string(tenth, tenth + topTenNameLength), "A       ");
    EXPECT_TRUE(std::equal(file.begin() + puzzleOffset(4), file.begin() + puzzleOffset(4) + 16,
                           bytes.begin() + puzzleOffset(4)))
        << "the puzzle as it was";
    EXPECT_EQ(decodeInt32(file.data() + renewalCounterOffset(4)),
              decodeInt32(bytes.data() + renewalCounterOffset(4)));
}

}  // namespace
}  // namespace tessix
