// tessix-archive verify run as a program: each record replayed on its own puzzle, the verdict
// and exit status, and the marks --mark leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/FileLock.h"
#include "platform/headless/Headless.h"
#include "puzzle/MovePacking.h"
#include "support/GameHarness.h"
#include "support/ToolRun.h"

namespace tessix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Left puts tile 11 back, Up tile 12.
std::string twoMovesFromHome() {
    const int cells[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};
    std::string puzzle;
    for (int v : cells) puzzle += static_cast<char>(128 + v);
    return puzzle;
}

Bytes recordBytes(std::uint8_t mark, const std::string& moves, std::uint32_t score,
                  std::string puzzle = twoMovesFromHome()) {
    BestRecord record{mark,
                      std::move(puzzle),
                      "ANN     ",
                      score,
                      makeTimeStamp(3, 15, 1994, 14, 5, 33),
                      *packMoves(moves)};
    return encodeBestRecord(record);
}

struct VerifyCase {
    const char* name;
    Bytes record;
    bool holds;
    const char* says;
};

class Verify : public ::testing::TestWithParam<VerifyCase> {
protected:
    int run(const std::string& args) {
        // The solver's tables for the optimum, shared with the solver's tests.
        testing::ToolRun result = testing::runArchiveTool(work.path(), logs.path(), args,
                                                          "XDG_CACHE_HOME='" TESSIX_TEST_CACHE
                                                          "' TESSIX_SOLVER_NODES=0 ");
        out = result.out;
        return result.status;
    }
    void write(const std::string& name, const Bytes& bytes) {
        testing::writeBytes(work.path() + "/" + name, bytes);
    }
    Bytes read(const std::string& name) { return testing::fileBytes(work.path() + "/" + name); }

    TemporaryFolder work;
    TemporaryFolder logs;
    std::string out;
};

TEST_P(Verify, ReplaysTheRecordAndMarksWhatHolds) {
    const VerifyCase& c = GetParam();
    Bytes archive = testing::freshArchiveBytes();
    std::string puzzle = twoMovesFromHome();
    std::copy(puzzle.begin(), puzzle.end(), archive.begin() + puzzleOffset(4));
    write("ARCHIVE.TSX", archive);
    // A good record before the one on trial, so that a bad verdict is the trial's own.
    Bytes file = recordBytes('_', "LU", 2100);
    file.insert(file.end(), c.record.begin(), c.record.end());
    write("ARC4BEST.TSX", file);

    EXPECT_EQ(run("verify ARC4BEST.TSX"), c.holds ? 0 : 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(read("ARC4BEST.TSX"), file) << "without --mark nothing is written";

    run("verify --mark ARC4BEST.TSX");
    Bytes marked = read("ARC4BEST.TSX");
    ASSERT_EQ(marked.size(), file.size());
    EXPECT_EQ(marked[0], bestMarkVerified);
    std::size_t second = file.size() - c.record.size();
    if (c.record[0] == '_' || c.record[0] == bestMarkVerified) {
        EXPECT_EQ(marked[second], c.holds ? bestMarkVerified : '_');
    }
    // Every byte but the marks as it was.
    for (std::size_t k = 1; k < file.size(); ++k) {
        if (k != second || (c.record[0] != '_' && c.record[0] != bestMarkVerified)) {
            ASSERT_EQ(marked[k], file[k]) << "byte " << k;
        }
    }
}

const std::string otherPuzzle = [] {
    std::string p;
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15})
        p += static_cast<char>(128 + v);
    return p;
}();

INSTANTIATE_TEST_SUITE_P(
    Records, Verify,
    ::testing::Values(
        VerifyCase{"Solving", recordBytes('_', "LU", 2100), true,
                   "solves its puzzle in 2 moves, the score says 2, the optimum"},
        // Three laps of the empty cell round the last 2 x 2 block put every tile back.
        VerifyCase{"SolvingTheLongWay", recordBytes('_', "LURDLURDLURDLU", 14100), true,
                   "12 above the optimum of 2"},
        VerifyCase{"NotSolving", recordBytes(bestMarkVerified, "LD", 2100), false,
                   "does NOT solve"},
        VerifyCase{"WrongMoveCount", recordBytes('_', "LU", 3100), false, "the score says 3"},
        VerifyCase{"NoLongerCurrent", recordBytes('_', "L", 1100, otherPuzzle), true,
                   "no longer a current challenge"},
        VerifyCase{"Damaged", Bytes{'X', 1, 2, 3}, false, "no record"}),
    [](const auto& test) { return test.param.name; });

// A game saves a first place while verify --mark replays the file: the mark waits for the
// file's lock and goes only on the record it replayed, and the game's record stays as written.
TEST(VerifyMark, ARecordSavedMeanwhileIsKept) {
    TemporaryFolder work;
    TemporaryFolder logs;
    const Bytes replayed = recordBytes('_', "LU", 2100);
    testing::writeBytes(work.path() + "/ARC4BEST.TSX", replayed);
    DirectoryFiles files(work.path());
    auto lock = files.lockFile("ARC4BEST.TSX");
    ASSERT_TRUE(lock->held());

    pid_t tool = ::fork();
    if (tool == 0) {
        testing::dropInheritedFiles();
        testing::ToolRun ran =
            testing::runArchiveTool(work.path(), logs.path(), "verify --mark ARC4BEST.TSX",
                                    "XDG_CACHE_HOME='" TESSIX_TEST_CACHE "' ");
        ::_exit(ran.status);
    }
    // The tool has read and replayed the file when it waits for the lock to mark it.
    bool waiting = false;
    for (int k = 0; k < 6000 && !waiting; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waiting = testing::lockWaiters(lockFileOf(work.path() + "/ARC4BEST.TSX")) > 0;
    }
    Bytes saved = replayed;
    const Bytes game = recordBytes('_', "L", 1100, otherPuzzle);
    saved.insert(saved.end(), game.begin(), game.end());
    ASSERT_EQ(files.save("ARC4BEST.TSX", saved), FileFault::none);
    lock.reset();
    int raw = 0;
    ::waitpid(tool, &raw, 0);
    ASSERT_TRUE(waiting) << "the tool never waited for the lock";
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << testing::slurp(logs.path() + "/err");

    Bytes expected = saved;
    expected[0] = bestMarkVerified;
    EXPECT_EQ(testing::fileBytes(work.path() + "/ARC4BEST.TSX"), expected);
    EXPECT_NE(testing::slurp(logs.path() + "/out")
                  .find("1 record was written by someone else meanwhile and left as it now is"),
              std::string::npos)
        << testing::slurp(logs.path() + "/out");
}

}  // namespace
}  // namespace tessix
