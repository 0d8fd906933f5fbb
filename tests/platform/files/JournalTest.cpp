// The journal of the games folder: whatever a crash or a kill leaves in it, the next lock finishes
// the change or leaves the file as it was, never half of each; and a reader without the lock takes
// a change in the middle of its write from the journal, not from the half-written file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/GamesFolderFiles.h"
#include "platform/files/GamesFolderFixture.h"
#include "platform/files/Journal.h"

namespace tessix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::bytesOf;
using testing::filled;
using testing::GamesFolderFixture;

const Bytes oldArchive = filled(960, 'o');
const Bytes newArchive = filled(960, 'n');

// A write of the new content that stopped after `bytes` of it.
Bytes halfWritten(std::size_t bytes) {
    Bytes file = oldArchive;
    std::copy(newArchive.begin(), newArchive.begin() + static_cast<long>(bytes), file.begin());
    return file;
}

Bytes cutTo(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

struct RepairCase {
    const char* name;
    Bytes archive;  // as the crash left it
    Bytes journal;
    Bytes repaired;  // the archive the next game reads
};

class JournalRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(JournalRepair, LeavesTheOldOrTheNewContentNeverAMix) {
    const RepairCase& c = GetParam();
    GamesFolderFixture games;
    games.make("ARCHIVE.TSX", c.archive);
    games.make(".tessix.journal", c.journal);
    GamesFolderFiles files(games.open());
    ReadResult read = files.read("ARCHIVE.TSX", 961);
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(read.bytes, c.repaired);
    EXPECT_EQ(bytesOf(games.file("ARCHIVE.TSX")), c.repaired);
    EXPECT_FALSE(parseJournal(bytesOf(games.file(".tessix.journal"))).pending());
}

const Bytes whole = pendingJournal(7, 0, newArchive);

Bytes withContentByte(Bytes journal, std::size_t at, std::uint8_t value) {
    journal[journalHeaderSize + at] = value;
    return journal;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalRepair,
    ::testing::Values(
        RepairCase{"EmptyJournalChangesNothing", oldArchive, {}, oldArchive},
        RepairCase{"ClearJournalChangesNothing", oldArchive, clearJournal(7), oldArchive},
        RepairCase{"KilledBeforeTheFileFinishesFromTheJournal", oldArchive, whole, newArchive},
        RepairCase{"KilledInTheMiddleOfTheFileFinishesIt", halfWritten(480), whole, newArchive},
        RepairCase{"KilledBeforeTheClearWritesTheSameAgain", newArchive, whole, newArchive},
        RepairCase{"JournalCutShortLeavesTheFile", oldArchive, cutTo(whole, 500), oldArchive},
        RepairCase{"HeaderCutShortLeavesTheFile", oldArchive, cutTo(whole, 20), oldArchive},
        RepairCase{"ContentNotAsItsChecksumLeavesTheFile", oldArchive,
                   withContentByte(whole, 100, 'x'), oldArchive},
        RepairCase{"AnotherFilesChangeLeavesThisOne", oldArchive, pendingJournal(7, 2, newArchive),
                   oldArchive}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JournalRepair, FinishesABestFileThatGrowsAndOneThatShrinks) {
    GamesFolderFixture games;
    games.make("ARC4BEST.TSX", filled(10, 'o'));
    games.make("ARC5BEST.TSX", filled(300, 'o'));
    {
        games.make(".tessix.journal", pendingJournal(1, 1, filled(256, 'g')));
        GamesFolderFiles files(games.open());
        EXPECT_EQ(files.read("ARC4BEST.TSX", 1000).bytes, filled(256, 'g'));
    }
    games.make(".tessix.journal", pendingJournal(2, 2, filled(3, 's')));
    GamesFolderFiles files(games.open());
    EXPECT_EQ(files.read("ARC5BEST.TSX", 1000).bytes, filled(3, 's'));
}

// A game killed at each step of its save, in a child: after the next start the archive holds
// the new content whole (the journal was flushed before the file was touched).
class KilledSave : public ::testing::TestWithParam<int> {};

TEST_P(KilledSave, IsFinishedAtTheNextStart) {
    const int step = GetParam();
    GamesFolderFixture games;
    games.make("ARCHIVE.TSX", oldArchive);
    pid_t game = ::fork();
    if (game == 0) {
        int flushes = 0;
        GamesFolderFiles files(games.open(), [&](int fd) {
            if (++flushes == step) ::kill(::getpid(), SIGKILL);
            return flushToDisk(fd);
        });
        files.replace("ARCHIVE.TSX", newArchive);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
    const Bytes onDisk = bytesOf(games.file("ARCHIVE.TSX"));
    EXPECT_TRUE(onDisk == oldArchive || onDisk == newArchive);
    GamesFolderFiles files(games.open());
    EXPECT_EQ(files.read("ARCHIVE.TSX", 961).bytes, newArchive);
    EXPECT_EQ(bytesOf(games.file("ARCHIVE.TSX")), newArchive);
}

// 1: in the journal's flush, 2: in the file's, 3: in the flush of the cleared journal.
INSTANTIATE_TEST_SUITE_P(Steps, KilledSave, ::testing::Values(1, 2, 3),
                         [](const auto& test) { return "Step" + std::to_string(test.param); });

// A reader that may not lock (tessix-archive run by a player) takes the file as it is, or the
// change under way from the journal when it is whole, never the half-written file.
struct ReaderCase {
    const char* name;
    Bytes archive;
    Bytes journal;
    Bytes read;
};

class ReadBesideJournal : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadBesideJournal, TakesNoHalfWrittenFile) {
    const ReaderCase& c = GetParam();
    GamesFolderFixture games;
    games.make("ARCHIVE.TSX", c.archive);
    games.make(".tessix.journal", c.journal);
    GamesFolderOpening opening = openGamesFolder(games.path(), {::geteuid(), true, false});
    ASSERT_TRUE(opening.folder) << opening.problem;
    DescriptorRead read =
        readBesideJournal(opening.folder->journal.get(), opening.folder->files[0].get(), 0, 961);
    EXPECT_EQ(read.fault, FileFault::none);
    EXPECT_EQ(read.bytes, c.read);
    // Only read: the file is as it was.
    EXPECT_EQ(bytesOf(games.file("ARCHIVE.TSX")), c.archive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBesideJournal,
    ::testing::Values(ReaderCase{"NoJournal", oldArchive, {}, oldArchive},
                      ReaderCase{"ClearJournal", newArchive, clearJournal(3), newArchive},
                      ReaderCase{"HalfWrittenWithItsChangeInTheJournal", halfWritten(300), whole,
                                 newArchive},
                      ReaderCase{"AnotherFilesChangeUnderWay", oldArchive,
                                 pendingJournal(9, 3, filled(40, 'b')), oldArchive}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tessix
