// Replacing a file on the real file system: links stay links, hard links stay one file, the mode
// and owner stay, a read-only folder is written in place, and nothing is left behind on failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileFixtures.h"
#include "platform/headless/Headless.h"

namespace tessix {
namespace {

using testing::bytesOf;
using testing::entriesOf;
using testing::filled;
using testing::lstatOf;
using testing::putBytes;
namespace fs = std::filesystem;

// Runs save() and replace() of DirectoryFiles in real temporary folders, then looks at what is
// left there: bytes, links, inodes, modes and the list of names. The table tests pair a setup with
// the fault save() must return and a check of the folder afterwards. Other tests make the save
// fail or watch it from inside, through a flush function handed to DirectoryFiles, through
// permissions that bind an unprivileged user, or through a file-size limit. The last two run the
// save in a child process, so that neither the change of user nor the limit stays with the test
// program.
const std::vector<std::uint8_t> oldBytes = filled(960, 'o');
// As long as the old content but with another letter, so a size alone proves nothing and a file
// written halfway equals neither of the two.
const std::vector<std::uint8_t> newBytes = filled(960, 'n');

struct ReplaceCase {
    const char* name;
    // Sets up the folder; returns the folder the file is replaced in.
    std::function<std::string(const std::string& f)> setUp;
    FileFault fault;
    // Gets the temporary folder itself, not what setUp returned: in AMissingFolder the save goes
    // to f/gone, while the check lists f and so sees that no folder was made.
    std::function<void(const std::string& f)> check;
};

using Names = std::vector<std::string>;

const ReplaceCase replaceCases[] = {
    {"APlainFileIsReplacedWholeAndKeepsItsMode",
     [](const std::string& f) {
         putBytes(f + "/ARCHIVE.TSX", oldBytes);
         ::chmod((f + "/ARCHIVE.TSX").c_str(), 0604);
         return f;
     },
     FileFault::none,
     [](const std::string& f) {
         EXPECT_EQ(bytesOf(f + "/ARCHIVE.TSX"), newBytes);
         // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100604
         // & 07777 is 0604.
         EXPECT_EQ(lstatOf(f + "/ARCHIVE.TSX").st_mode & 07777, 0604u);
         // The exact list of names also catches a temporary file left beside the new one.
         EXPECT_EQ(entriesOf(f), Names{"ARCHIVE.TSX"});
     }},
    {"ALinkChainStaysAndTheFileAtItsEndIsReplaced",
     [](const std::string& f) {
         fs::create_directory(f + "/links");
         fs::create_directory(f + "/data");
         putBytes(f + "/data/REAL.TSX", oldBytes);
         fs::create_symlink("links/TO_REAL", f + "/ARCHIVE.TSX");
         // A relative target counts from the folder that holds the link: links/TO_REAL from f,
         // then ../data/REAL.TSX from f/links, which gives f/data/REAL.TSX. Taken from f, the
         // second step would leave the temporary folder.
         fs::create_symlink("../data/REAL.TSX", f + "/links/TO_REAL");
         return f;
     },
     FileFault::none,
     [](const std::string& f) {
         EXPECT_EQ(fs::read_symlink(f + "/ARCHIVE.TSX"), "links/TO_REAL");
         EXPECT_EQ(fs::read_symlink(f + "/links/TO_REAL"), "../data/REAL.TSX");
         EXPECT_EQ(bytesOf(f + "/data/REAL.TSX"), newBytes);
         EXPECT_EQ(entriesOf(f), (Names{"ARCHIVE.TSX", "data", "links"}));
         EXPECT_EQ(entriesOf(f + "/data"), Names{"REAL.TSX"});
     }},
    {"ALinkToAMissingFileMakesThatFile",
     [](const std::string& f) {
         fs::create_directory(f + "/data");
         // An absolute target this time, and nothing is there yet; the save has to create the file
         // at the far end and leave the link as it is.
         fs::create_symlink(f + "/data/NEW.TSX", f + "/ARCHIVE.TSX");
         return f;
     },
     FileFault::none,
     [](const std::string& f) {
         EXPECT_TRUE(fs::is_symlink(f + "/ARCHIVE.TSX"));
         EXPECT_EQ(bytesOf(f + "/data/NEW.TSX"), newBytes);
     }},
    {"HardLinksStayOneFile",
     [](const std::string& f) {
         putBytes(f + "/ARCHIVE.TSX", oldBytes);
         fs::create_hard_link(f + "/ARCHIVE.TSX", f + "/COPY.TSX");
         return f;
     },
     FileFault::none,
     [](const std::string& f) {
         EXPECT_EQ(bytesOf(f + "/COPY.TSX"), newBytes);
         // A rename would give ARCHIVE.TSX a new inode and leave COPY.TSX with the old bytes, so a
         // file with a second name has to be written in place.
         EXPECT_EQ(lstatOf(f + "/ARCHIVE.TSX").st_ino, lstatOf(f + "/COPY.TSX").st_ino);
         EXPECT_EQ(entriesOf(f), (Names{"ARCHIVE.TSX", "COPY.TSX"}));
     }},
    {"AShorterContentCutsTheFileInPlace",
     [](const std::string& f) {
         // Longer than the new content: writing 960 bytes over 2000 without cutting the file would
         // leave 1040 old bytes at its end.
         putBytes(f + "/ARCHIVE.TSX", filled(2000, 'o'));
         fs::create_hard_link(f + "/ARCHIVE.TSX", f + "/COPY.TSX");
         return f;
     },
     FileFault::none, [](const std::string& f) { EXPECT_EQ(bytesOf(f + "/COPY.TSX"), newBytes); }},
    {"AFolderIsLeftAlone",
     [](const std::string& f) {
         fs::create_directory(f + "/ARCHIVE.TSX");
         return f;
     },
     FileFault::isFolder,
     [](const std::string& f) {
         EXPECT_TRUE(fs::is_directory(f + "/ARCHIVE.TSX"));
         EXPECT_EQ(entriesOf(f), Names{"ARCHIVE.TSX"});
     }},
    {"ALinkToAFifoIsLeftAlone",
     [](const std::string& f) {
         ::mkfifo((f + "/PIPE").c_str(), 0644);
         // Opening a FIFO for writing normally blocks until a reader comes, so a save that
         // followed the link and simply opened its target would hang the test.
         fs::create_symlink("PIPE", f + "/ARCHIVE.TSX");
         return f;
     },
     FileFault::notRegular,
     [](const std::string& f) {
         EXPECT_TRUE(fs::is_fifo(f + "/PIPE"));
         EXPECT_EQ(entriesOf(f), (Names{"ARCHIVE.TSX", "PIPE"}));
     }},
    {"ALinkLoop",
     [](const std::string& f) {
         // A link to itself is the shortest loop: following it never reaches a file.
         fs::create_symlink("ARCHIVE.TSX", f + "/ARCHIVE.TSX");
         return f;
     },
     FileFault::linkLoop,
     [](const std::string& f) { EXPECT_EQ(entriesOf(f), Names{"ARCHIVE.TSX"}); }},
    {"AMissingFolder", [](const std::string& f) { return f + "/gone"; }, FileFault::pathNotFound,
     [](const std::string& f) { EXPECT_EQ(entriesOf(f), Names{}); }},
};

class ReplacingAFile : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplacingAFile, EndsWithTheNewContentOrChangesNothing) {
    const ReplaceCase& c = GetParam();
    TemporaryFolder work;
    DirectoryFiles files(c.setUp(work.path()));
    // An expectation, not an assertion, so the folder is still checked when the fault is wrong.
    EXPECT_EQ(files.save("ARCHIVE.TSX", newBytes), c.fault);
    c.check(work.path());
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacingAFile, ::testing::ValuesIn(replaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(ReplacingAFile, ANewFileGetsTheModeTheUmaskLeaves) {
    TemporaryFolder work;
    // The umask belongs to the whole process, so it is put back right after the replace, before
    // anything else in the test makes a file.
    mode_t previous = ::umask(027);
    DirectoryFiles files(work.path());
    // replace() reports a number, 0 for success, where save() gives a FileFault.
    EXPECT_EQ(files.replace("ARCHIVE.TSX", newBytes), 0);
    ::umask(previous);
    // A new file asked for with 0666 loses group write and all rights of others under 027: 0666 &
    // ~027 is 0640.
    EXPECT_EQ(lstatOf(work.path() + "/ARCHIVE.TSX").st_mode & 07777, 0640u);
}

TEST(ReplacingAFile, KeepsTheOwnerAndGroup) {
    auto user = testing::unprivilegedUser();
    if (::geteuid() != 0 || !user) GTEST_SKIP() << "only root can give a file to someone else";
    TemporaryFolder work;
    std::string path = work.path() + "/ARCHIVE.TSX";
    putBytes(path, oldBytes);
    ASSERT_EQ(::chown(path.c_str(), user->first, user->second), 0);
    ::chmod(path.c_str(), 02640);  // set-group-id, which a change of owner would clear
    ino_t before = lstatOf(path).st_ino;
    EXPECT_EQ(DirectoryFiles(work.path()).replace("ARCHIVE.TSX", newBytes), 0);
    struct stat after = lstatOf(path);
    EXPECT_NE(after.st_ino, before);  // replaced, not written in place
    // The new inode was made by root, as whom this test runs, so the old owner and group must have
    // been handed over to it.
    EXPECT_EQ(after.st_uid, user->first);
    EXPECT_EQ(after.st_gid, user->second);
    EXPECT_EQ(after.st_mode & 07777, 02640u);
}

// A flush that fails: the save fails with its fault and no temporary is left; a replaced file keeps
// its old content, and one written in place (hard-linked) at least reports the failure.
struct FlushFailure {
    const char* name;
    int error;
    // A second name for the file sends the save down the path that writes in place, with no rename
    // to hold back.
    bool hardLinked;
    FileFault fault;
};

const FlushFailure flushFailures[] = {
    {"DeviceError", EIO, false, FileFault::deviceError},
    {"DiskFull", ENOSPC, false, FileFault::diskFull},
    {"DeviceErrorInPlace", EIO, true, FileFault::deviceError},
};

TEST(ReplacingAFile, AFailedFlushFailsTheSave) {
    for (const FlushFailure& c : flushFailures) {
        SCOPED_TRACE(c.name);
        TemporaryFolder work;
        putBytes(work.path() + "/ARCHIVE.TSX", oldBytes);
        if (c.hardLinked) fs::create_hard_link(work.path() + "/ARCHIVE.TSX", work.path() + "/COPY");
        // Fails the way fsync does, with -1 and the reason in errno, from which the save has to
        // derive its fault.
        DirectoryFiles files(work.path(), [&](int) {
            errno = c.error;
            return -1;
        });
        EXPECT_EQ(files.save("ARCHIVE.TSX", newBytes), c.fault);
        if (!c.hardLinked) {
            // Checked only without the hard link: a write in place has already touched the old
            // bytes by the time its flush fails.
            EXPECT_EQ(bytesOf(work.path() + "/ARCHIVE.TSX"), oldBytes);
        }
        const Names left = c.hardLinked ? Names{"ARCHIVE.TSX", "COPY"} : Names{"ARCHIVE.TSX"};
        EXPECT_EQ(entriesOf(work.path()), left);
    }
}

// What each flush finds: the new content flushed while the file still holds the old, then the
// folder once the rename is made.
TEST(ReplacingAFile, FlushesTheNewContentBeforeTheRenameAndTheFolderAfter) {
    TemporaryFolder work;
    const std::string path = work.path() + "/ARCHIVE.TSX";
    putBytes(path, oldBytes);
    using Bytes = std::vector<std::uint8_t>;
    struct Flush {
        bool folder;
        // flushed is what the descriptor leads to, inTheFile what stands at the archive's name at
        // that same moment.
        Bytes flushed, inTheFile;
    };
    std::vector<Flush> flushes;
    DirectoryFiles files(work.path(), [&](int fd) {
        // The link in /proc leads to the open file whatever its name is, so the test need not know
        // how the temporary is called.
        const std::string open = "/proc/self/fd/" + std::to_string(fd);
        const bool folder = fs::is_directory(open);
        flushes.push_back({folder, folder ? Bytes{} : bytesOf(open), bytesOf(path)});
        return ::fsync(fd);
    });
    EXPECT_EQ(files.save("ARCHIVE.TSX", newBytes), FileFault::none);
    // Asserted, because the lines below index both entries.
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_FALSE(flushes[0].folder);
    EXPECT_EQ(flushes[0].flushed, newBytes);
    EXPECT_EQ(flushes[0].inTheFile, oldBytes) << "flushed before the rename";
    EXPECT_TRUE(flushes[1].folder);
    // The folder's flush is what makes the rename itself durable, so the new content must already
    // stand at the name when it comes.
    EXPECT_EQ(flushes[1].inTheFile, newBytes);
}

// The permission cases, as a user whom the permissions bind.
struct PermissionCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    FileFault fault;
    bool inPlace;  // the file keeps its inode
};

// A folder of 0555 takes no new entry, so no temporary can be made and only a write in place
// remains. In the second row the folder alone would permit a rename over the 0444 file, yet the
// save must refuse; its inode stays because nothing was changed.
const PermissionCase permissionCases[] = {
    {"AWritableFileInAReadOnlyFolderIsWrittenInPlace", 0555, 0644, FileFault::none, true},
    {"AWriteProtectedFileStaysProtected", 0755, 0444, FileFault::accessDenied, true},
    {"AFileInAWritableFolderIsReplaced", 0755, 0644, FileFault::none, false},
};

class ReplacingUnderPermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(ReplacingUnderPermissions, DoesWhatThePermissionsAllow) {
    const PermissionCase& c = GetParam();
    auto user = testing::unprivilegedUser();
    if (!user) GTEST_SKIP() << "no unprivileged user to test with";
    TemporaryFolder work;
    ::chmod(work.path().c_str(), 0755);
    // A folder of its own inside the temporary one, so that it can be given to the unprivileged
    // user while the outer folder keeps its owner.
    std::string folder = work.path() + "/data", path = folder + "/ARCHIVE.TSX";
    fs::create_directory(folder);
    putBytes(path, oldBytes);
    for (const std::string& p : {folder, path}) {
        ASSERT_EQ(::chown(p.c_str(), user->first, user->second), 0);
    }
    ::chmod(path.c_str(), c.fileMode);
    ::chmod(folder.c_str(), c.folderMode);
    ino_t before = lstatOf(path).st_ino;

    // The fault comes back as the child's exit status, hence the casts to int here and in the
    // comparison below.
    int status = testing::asUnprivileged(
        [&] { return static_cast<int>(DirectoryFiles(folder).save("ARCHIVE.TSX", newBytes)); });
    ::chmod(folder.c_str(), 0755);
    if (status == 125) GTEST_SKIP() << "could not become an unprivileged user";
    EXPECT_EQ(status, static_cast<int>(c.fault));
    EXPECT_EQ(bytesOf(path), c.fault == FileFault::none ? newBytes : oldBytes);
    EXPECT_EQ(lstatOf(path).st_ino == before, c.inPlace);
    EXPECT_EQ(entriesOf(folder), Names{"ARCHIVE.TSX"});
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacingUnderPermissions, ::testing::ValuesIn(permissionCases),
                         [](const ::testing::TestParamInfo<PermissionCase>& param) {
                             return std::string(param.param.name);
                         });

// Under a file-size limit the write fails, the old file stays and no temporary is left, whether
// the program ignores SIGXFSZ (the game and the tool do) or dies of it once the replace is over.
TEST(ReplacingAFile, UnderAFileSizeLimitFailsCleanly) {
    for (bool ignoreSignal : {true, false}) {
        SCOPED_TRACE(ignoreSignal ? "SIGXFSZ ignored" : "SIGXFSZ by default");
        TemporaryFolder work;
        // Written by the parent, which has no such limit: the file is already longer than the 100
        // bytes the child may write.
        putBytes(work.path() + "/ARCHIVE.TSX", oldBytes);
        int status = testing::inChild([&] {
            ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
            // Below the 960 bytes of the new content, so the write cannot finish. Soft and hard
            // limit are both lowered, which an unprivileged process cannot undo; the child takes
            // them with it when it ends.
            rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return static_cast<int>(DirectoryFiles(work.path()).save("ARCHIVE.TSX", newBytes));
        });
        // With the signal ignored the write fails with an error that becomes fileTooLarge; by
        // default the signal ends the child, which shows as 128 plus its number.
        EXPECT_EQ(status, ignoreSignal ? static_cast<int>(FileFault::fileTooLarge) : 128 + SIGXFSZ);
        EXPECT_EQ(bytesOf(work.path() + "/ARCHIVE.TSX"), oldBytes);
        EXPECT_EQ(entriesOf(work.path()), Names{"ARCHIVE.TSX"});
    }
}

}  // namespace
}  // namespace tessix
