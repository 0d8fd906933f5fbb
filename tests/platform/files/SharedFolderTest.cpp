// Two real games taking places at the same moment, in one folder or in two that share the
// archive by a hard link: both places are kept, in their right order, and the first place's
// solution is the one in the best file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// ANN in one folder and BOB in another (or the same) finish the size-4 challenge and confirm
// their names while this test holds the archive's lock through `held`: each reads the table only
// once it has the lock, so when the test lets go the two changes meet at the same moment. Returns
// the archive's bytes once both tables are shown.
std::vector<std::uint8_t> placesAtOnce(const std::string& annFolder, const std::string& bobFolder,
                                       DirectoryFiles& held,
                                       const std::vector<std::uint8_t>& start) {
    PtyGame::Options options;
    options.folder = annFolder;
    PtyGame ann(options);
    options.folder = bobFolder;
    PtyGame bob(options);
    // ANN: 2 moves at 100 %; BOB: 2 moves at 50 %.
    runSideBySide(ann, solveAndName(left + up, "ANN"), bob,
                  solveAndName(left + right + left + up, "BOB"));
    if (::testing::Test::HasFatalFailure()) return {};

    std::unique_ptr<FileLock> lock = held.lockFile("ARCHIVE.TSX");
    EXPECT_TRUE(lock->held());
    ann.send("y");
    bob.send("y");
    // After a moment each says on its screen what it waits for.
    EXPECT_TRUE(ann.waitFor("ARCHIVE.TSX, Locked", 30)) << ann.screenText();
    EXPECT_TRUE(bob.waitFor("ARCHIVE.TSX, Locked", 30)) << bob.screenText();
    EXPECT_EQ(held.read("ARCHIVE.TSX", 961).bytes, start) << "and neither wrote without the lock";
    lock.reset();

    EXPECT_TRUE(ann.waitFor("Top 10 for TESSIX Challenge 4!", 30)) << ann.screenText();
    EXPECT_TRUE(bob.waitFor("Top 10 for TESSIX Challenge 4!", 30)) << bob.screenText();
    return held.read("ARCHIVE.TSX", 961).bytes;
}

std::string entryOf(const std::vector<std::uint8_t>& file, int place) {
    const std::uint8_t* at = file.data() + topTenEntryOffset(4, place);
    return std::string(at, at + 8) + " " + std::to_string(decodeInt32(at + 8));
}

// The first place's solution, and nothing else, in the best file of the folder.
void expectAnnsSolution(DirectoryFiles& files, const std::vector<std::uint8_t>& start) {
    const std::vector<std::uint8_t> best = files.read("ARC4BEST.TSX", 1 << 20).bytes;
    std::string puzzle(start.begin() + puzzleOffset(4), start.begin() + puzzleOffset(4) + 16);
    std::vector<BestRecord> records = findBestRecords(best, 4, puzzle);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "ANN     ");
    EXPECT_EQ(records[0].score, 2100u);
}

// Both places in the order they were taken, the table's first empty place after them, and the
// first place's solution in the best file.
void expectBothPlacesInOrder(const std::vector<std::uint8_t>& file, DirectoryFiles& files,
                             const std::vector<std::uint8_t>& start) {
    ASSERT_EQ(file.size(), 960u);
    EXPECT_EQ(entryOf(file, 1), "ANN      2100");
    EXPECT_EQ(entryOf(file, 2), "BOB      2050");
    EXPECT_EQ(entryOf(file, 3), "NO NAME  32767000");
    expectAnnsSolution(files, start);
}

TEST(SharedFolder, TwoGamesTakingPlacesAtOnceKeepBothInTheirOrder) {
    TemporaryFolder folder;
    DirectoryFiles files(folder.path());
    const std::vector<std::uint8_t> start = nearlySolvedArchive();
    ASSERT_EQ(files.save("ARCHIVE.TSX", start), FileFault::none);
    const std::vector<std::uint8_t> file = placesAtOnce(folder.path(), folder.path(), files, start);
    if (::testing::Test::HasFatalFailure()) return;
    expectBothPlacesInOrder(file, files, start);
}

// One archive, hard-linked into two folders, each with a game: the lock of one name keeps out
// the game of the other, so that neither place is lost.
TEST(SharedFolder, AnArchiveHardLinkedIntoTwoFoldersSharesOneLock) {
    TemporaryFolder annFolder;
    TemporaryFolder bobFolder;
    DirectoryFiles annFiles(annFolder.path());
    DirectoryFiles bobFiles(bobFolder.path());
    const std::vector<std::uint8_t> start = nearlySolvedArchive();
    ASSERT_EQ(annFiles.save("ARCHIVE.TSX", start), FileFault::none);
    ASSERT_EQ(::link((annFolder.path() + "/ARCHIVE.TSX").c_str(),
                     (bobFolder.path() + "/ARCHIVE.TSX").c_str()),
              0);
    // Held through ANN's name: BOB's game has a lock file of its own, and must still wait.
    const std::vector<std::uint8_t> file =
        placesAtOnce(annFolder.path(), bobFolder.path(), annFiles, start);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(bobFiles.read("ARCHIVE.TSX", 961).bytes, file) << "still one file";
    expectBothPlacesInOrder(file, annFiles, start);
}

// A game started in a folder whose archive is a symbolic link keeps the first place's solution
// beside the archive the link leads to, where every other game of that archive finds it.
TEST(LinkedArchive, TheBestFileGoesBesideTheArchiveTheLinkLeadsTo) {
    TemporaryFolder root;
    const std::string player = root.path() + "/player";
    const std::string shared = root.path() + "/shared";
    ::mkdir(player.c_str(), 0755);
    ::mkdir(shared.c_str(), 0755);
    DirectoryFiles files(shared);
    const std::vector<std::uint8_t> start = nearlySolvedArchive();
    ASSERT_EQ(files.save("ARCHIVE.TSX", start), FileFault::none);
    ASSERT_EQ(::symlink("../shared/ARCHIVE.TSX", (player + "/ARCHIVE.TSX").c_str()), 0);
    PtyGame::Options options;
    options.folder = player;
    PtyGame ann(options);
    for (const Step& step : solveAndName(left + up, "ANN")) {
        ASSERT_TRUE(ann.waitFor(step.awaited, 60)) << step.awaited << "\n" << ann.screenText();
        ann.send(step.keys);
    }
    ann.send("y");
    ASSERT_TRUE(ann.waitFor("Top 10 for TESSIX Challenge 4!", 30)) << ann.screenText();
    EXPECT_EQ(testing::entriesOf(player), std::vector<std::string>{"ARCHIVE.TSX"});
    expectAnnsSolution(files, start);
    EXPECT_EQ(entryOf(files.read("ARCHIVE.TSX", 961).bytes, 1), "ANN      2100");
}

}  // namespace
}  // namespace tessix
