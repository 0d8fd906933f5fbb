// Two real games in one folder, taking places at the same moment: both places are kept, in their
// right order, and the first place's solution is the one in the best file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "platform/PtyGame.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/FileLock.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

const std::string E = "\x1b";
const std::string left = E + "[D", right = E + "[C", up = E + "[A";

// The size-4 challenge two moves from HOME: Left puts tile 11 back, Up tile 12.
std::vector<std::uint8_t> nearlySolvedArchive() {
    std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
    const int cells[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};
    for (int i = 0; i < 16; ++i)
        bytes[puzzleOffset(4) + i] = static_cast<std::uint8_t>(128 + cells[i]);
    return bytes;
}

struct Step {
    std::string awaited;  // on the screen before the keys are sent
    std::string keys;
};

// From the start to "That's NAME[Y]?", the puzzle solved with the moves given.
std::vector<Step> solveAndName(const std::string& moves, const std::string& name) {
    return {{"Press Any Key", "x"},
            {"A Brief History", "x"},
            // F2: the sound off, so that no tune swallows the keys; then F4.
            {"Press [ALT]-[X] to Exchange Archives", E + "OQ"},
            {"Press [ALT]-[X] to Exchange Archives", E + "OS"},
            {"Top 10=32767 @ 0%", moves},
            {"Your name is?", name + "\r"},
            {"That's " + name, ""}};
}

// The games go through their steps side by side, so that their waits overlap.
void runSideBySide(PtyGame& a, const std::vector<Step>& forA, PtyGame& b,
                   const std::vector<Step>& forB) {
    for (std::size_t k = 0; k < forA.size(); ++k) {
        for (auto [game, step] : {std::pair{&a, forA[k]}, std::pair{&b, forB[k]}}) {
            ASSERT_TRUE(game->waitFor(step.awaited, 60)) << step.awaited << "\n"
                                                         << game->screenText();
            game->send(step.keys);
        }
    }
}

TEST(SharedFolder, TwoGamesTakingPlacesAtOnceKeepBothInTheirOrder) {
    TemporaryFolder folder;
    DirectoryFiles files(folder.path());
    const std::vector<std::uint8_t> start = nearlySolvedArchive();
    ASSERT_EQ(files.save("ARCHIVE.TSX", start), FileFault::none);
    PtyGame::Options options;
    options.folder = folder.path();
    PtyGame ann(options);
    PtyGame bob(options);
    // ANN: 2 moves at 100 %; BOB: 2 moves at 50 %.
    runSideBySide(ann, solveAndName(left + up, "ANN"), bob,
                  solveAndName(left + right + left + up, "BOB"));
    if (::testing::Test::HasFatalFailure()) return;

    // Both confirm while this test holds the archive's lock: each reads the table only once it
    // has the lock, so when the test lets go the two changes meet at the same moment.
    std::unique_ptr<FileLock> lock = files.lockFile("ARCHIVE.TSX");
    ASSERT_TRUE(lock->held());
    ann.send("y");
    bob.send("y");
    int waiting = 0;
    for (int k = 0; k < 3000 && waiting < 2; ++k) {
        ann.readFor(0.005);
        bob.readFor(0.005);
        waiting = testing::lockWaiters(lockFileOf(folder.path() + "/ARCHIVE.TSX"));
    }
    EXPECT_EQ(waiting, 2) << "both games wait for the lock";
    EXPECT_EQ(files.read("ARCHIVE.TSX", 961).bytes, start) << "and neither wrote without it";
    lock.reset();

    ASSERT_TRUE(ann.waitFor("Top 10 for TESSIX Challenge 4!", 30)) << ann.screenText();
    ASSERT_TRUE(bob.waitFor("Top 10 for TESSIX Challenge 4!", 30)) << bob.screenText();
    const std::vector<std::uint8_t> file = files.read("ARCHIVE.TSX", 961).bytes;
    ASSERT_EQ(file.size(), 960u);
    auto entry = [&](int place) {
        const std::uint8_t* at = file.data() + topTenEntryOffset(4, place);
        return std::string(at, at + 8) + " " + std::to_string(decodeInt32(at + 8));
    };
    EXPECT_EQ(entry(1), "ANN      2100");
    EXPECT_EQ(entry(2), "BOB      2050");
    EXPECT_EQ(entry(3), "NO NAME  32767000");
    const std::vector<std::uint8_t> best = files.read("ARC4BEST.TSX", 1 << 20).bytes;
    std::string puzzle(start.begin() + puzzleOffset(4), start.begin() + puzzleOffset(4) + 16);
    std::vector<BestRecord> records = findBestRecords(best, 4, puzzle);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "ANN     ");
    EXPECT_EQ(records[0].score, 2100u);
}

}  // namespace
}  // namespace tessix
