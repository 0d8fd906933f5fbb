// tessix-archive on the files of a games folder, which running games hold open: it reads them
// beside the journal, so that a write under way is not taken for damage, and it changes them in
// place through the journal under the folder's lock, or refuses and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "platform/files/GamesFolderFixture.h"
#include "platform/files/Journal.h"
#include "puzzle/MovePacking.h"
#include "support/GameHarness.h"
#include "support/ToolRun.h"

namespace tessix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::fileBytes;
using testing::GamesFolderFixture;
using testing::ToolRun;

class SharedFolderTool : public ::testing::Test {
protected:
    // The tool run by this test's user, or, with `as` given, by another (root only).
    ToolRun run(const std::string& args, const std::string& as = "") {
        return testing::runArchiveTool(
            games.path(), logs.path(), args,
            "XDG_CACHE_HOME='" TESSIX_TEST_CACHE "' TESSIX_SOLVER_NODES=0 " + as);
    }
    ino_t inode(const std::string& name) const {
        struct stat info {};
        ::stat(games.file(name).c_str(), &info);
        return info.st_ino;
    }
    bool journalClear() const {
        return !parseJournal(fileBytes(games.file(".tessix.journal"))).pending();
    }
    const std::vector<std::string> sixFiles{".tessix.journal", ".tessix.lock", "ARC4BEST.TSX",
                                            "ARC5BEST.TSX",    "ARC6BEST.TSX", "ARCHIVE.TSX"};

    GamesFolderFixture games;
    TemporaryFolder logs;
};

// A game killed, or still busy, between the journal and the file: the file is half-written, the
// journal holds the whole new content, and that is what check and show see.
TEST_F(SharedFolderTool, ReadsAChangeUnderWayFromTheJournal) {
    const Bytes whole = testing::freshArchiveBytes();
    Bytes half = whole;
    std::fill(half.begin(), half.begin() + 480, 0);
    games.make("ARCHIVE.TSX", half);
    games.make(".tessix.journal", pendingJournal(4, 0, whole));
    for (const char* command : {"check", "show"}) {
        ToolRun ran = run(std::string(command) + " ARCHIVE.TSX");
        EXPECT_EQ(ran.status, 0) << command << ": " << ran.out << ran.err;
        EXPECT_EQ(ran.err, "") << command;
    }
    // Only read: the repair is the game's, under the lock.
    EXPECT_EQ(fileBytes(games.file("ARCHIVE.TSX")), half);
}

TEST_F(SharedFolderTool, CreateWritesInPlaceAndKeepsAFullArchiveUnlessForced) {
    const ino_t archive = inode("ARCHIVE.TSX");
    // Empty, as a package makes it: not there yet.
    ToolRun created = run("create ARCHIVE.TSX");
    EXPECT_EQ(created.status, 0) << created.err;
    const Bytes first = fileBytes(games.file("ARCHIVE.TSX"));
    EXPECT_TRUE(first.size() == 960 && archiveProblems(first).empty());

    ToolRun refused = run("create ARCHIVE.TSX");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
    EXPECT_EQ(fileBytes(games.file("ARCHIVE.TSX")), first);

    ToolRun forced = run("create --force ARCHIVE.TSX");
    EXPECT_EQ(forced.status, 0) << forced.err;
    const Bytes fresh = fileBytes(games.file("ARCHIVE.TSX"));
    EXPECT_TRUE(fresh.size() == 960 && archiveProblems(fresh).empty());
    EXPECT_NE(fresh, first);
    // The same file, written in place: a running game still reaches it. Nothing new beside it.
    EXPECT_EQ(inode("ARCHIVE.TSX"), archive);
    EXPECT_EQ(testing::entriesOf(games.path()), sixFiles);
    EXPECT_TRUE(journalClear());
}

TEST_F(SharedFolderTool, VerifyMarksABestFileInPlace) {
    const int cells[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};
    std::string puzzle;
    for (int v : cells) puzzle += static_cast<char>(128 + v);
    BestRecord record{
        bestMarkWritten, puzzle, "ANN     ", 2100, makeTimeStamp(3, 15, 1994, 14, 5, 33),
        *packMoves("LU")};
    games.make("ARC4BEST.TSX", encodeBestRecord(record));
    games.make("ARCHIVE.TSX", testing::freshArchiveBytes());
    const ino_t best = inode("ARC4BEST.TSX");
    ToolRun verified = run("verify --mark ARC4BEST.TSX");
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    const Bytes marked = fileBytes(games.file("ARC4BEST.TSX"));
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked[0], bestMarkVerified);
    EXPECT_EQ(inode("ARC4BEST.TSX"), best);
    EXPECT_EQ(testing::entriesOf(games.path()), sixFiles);
}

// A user who cannot open the folder's lock may read the files, but not change them: the write is
// refused with its reason, and nothing is replaced behind the games' backs.
TEST_F(SharedFolderTool, AUserWithoutTheLockIsRefusedAndChangesNothing) {
    if (::geteuid() != 0 || !testing::unprivilegedUser()) {
        GTEST_SKIP() << "needs root to run the tool as another user";
    }
    const Bytes old = testing::freshArchiveBytes();
    games.make("ARCHIVE.TSX", old);
    ::chmod(logs.path().c_str(), 0777);
    const std::string player = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    ToolRun checked = run("check ARCHIVE.TSX", player);
    EXPECT_EQ(checked.status, 0) << checked.err;
    ToolRun refused = run("create --force ARCHIVE.TSX", player);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("shared games folder"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Nothing was changed"), std::string::npos) << refused.err;
    EXPECT_EQ(fileBytes(games.file("ARCHIVE.TSX")), old);
    EXPECT_EQ(testing::entriesOf(games.path()), sixFiles);
}

}  // namespace
}  // namespace tessix
