// The lock of a shared file's changes: another process waits for it, it holds across the rename
// of a replace, every name of one file shares it, and whoever may change the file may take it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/FileLock.h"
#include "platform/headless/Headless.h"

namespace tessix {
namespace {

using testing::asUnprivileged;
using testing::bytesOf;
using testing::entriesOf;
using testing::filled;
using testing::putBytes;

// Whether another process holds a write lock on the whole of the lock file.
bool lockedByAnother(const std::string& lockPath) {
    int fd = ::open(lockPath.c_str(), O_RDWR);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_WRLCK;
    ::close(fd);
    return locked;
}

TEST(FileLock, AnotherProcessWaitsForItAndItHoldsAcrossAReplace) {
    TemporaryFolder folder;
    DirectoryFiles files(folder.path());
    const std::string archive = folder.path() + "/ARCHIVE.TSX";
    putBytes(archive, filled(960, 'a'));
    const std::string marker = folder.path() + "/released";

    std::optional<std::unique_ptr<FileLock>> held = files.lockFile("ARCHIVE.TSX");
    ASSERT_TRUE((*held)->held());
    ASSERT_EQ(files.save("ARCHIVE.TSX", filled(960, 'b')), FileFault::none);  // a new file

    pid_t child = ::fork();
    if (child == 0) {
        testing::dropInheritedFiles();
        if (!lockedByAnother(lockFileOf(archive))) ::_exit(10);
        FileLock mine(archive);  // waits until the parent lets go
        if (!mine.held()) ::_exit(11);
        // The parent wrote the marker before it let go: had the lock not kept the child out, the
        // marker could be missing.
        ::_exit(bytesOf(marker) == filled(1, 'r') ? 0 : 12);
    }
    // The lock is let go only once the child waits for it (or has ended), so that however late
    // the child starts, it finds the lock held and the marker not yet written.
    int raw = 0;
    bool ended = false;
    while (testing::lockWaiters(lockFileOf(archive)) == 0) {
        if (::waitpid(child, &raw, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    putBytes(marker, filled(1, 'r'));
    held.reset();
    if (!ended) ::waitpid(child, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "10: not locked after the replace, 11: no lock, 12: early";
    EXPECT_EQ(entriesOf(folder.path()),
              (std::vector<std::string>{".ARCHIVE.TSX.lock", "ARCHIVE.TSX", "released"}));
}

TEST(FileLock, EveryNameOfAFileSharesItsLock) {
    TemporaryFolder folder;
    ::mkdir((folder.path() + "/data").c_str(), 0755);
    putBytes(folder.path() + "/data/REAL.TSX", filled(960, 'a'));
    ASSERT_EQ(::symlink("data/REAL.TSX", (folder.path() + "/ARCHIVE.TSX").c_str()), 0);
    EXPECT_EQ(lockFileOf(folder.path() + "/ARCHIVE.TSX"), folder.path() + "/data/.REAL.TSX.lock");
    EXPECT_EQ(lockFileOf(folder.path() + "/data/REAL.TSX"), folder.path() + "/data/.REAL.TSX.lock");
    EXPECT_EQ(lockFileOf(folder.path() + "/MISSING.TSX"), folder.path() + "/.MISSING.TSX.lock");
}

// A hard link in another folder has a lock file of its own, but the lock on the file itself
// keeps a second process out all the same, until the first lets go.
TEST(FileLock, AHardLinkInAnotherFolderSharesTheLock) {
    TemporaryFolder first;
    TemporaryFolder second;
    const std::string archive = first.path() + "/ARCHIVE.TSX";
    const std::string linked = second.path() + "/ARCHIVE.TSX";
    putBytes(archive, filled(960, 'a'));
    ASSERT_EQ(::link(archive.c_str(), linked.c_str()), 0);
    auto attemptThroughTheLink = [&] {
        return testing::inChild([&] {
            testing::dropInheritedFiles();
            FileLock theirs(linked, 0, false);
            if (!theirs.attempt()) return 1;  // held by another
            return theirs.held() ? 0 : 2;
        });
    };
    auto held = std::make_unique<FileLock>(archive);
    ASSERT_TRUE(held->held());
    EXPECT_EQ(attemptThroughTheLink(), 1) << "0: taken through the other name while held";
    held.reset();
    EXPECT_EQ(attemptThroughTheLink(), 0) << "free once let go";
}

// A lock file that others lock but this user may not open: the file's own lock would not keep
// out those of them that lock only the lock file, so nothing is locked and the fault says why.
TEST(FileLock, ALockFileThatRefusesTheUserIsAFault) {
    if (!testing::unprivilegedUser()) GTEST_SKIP() << "no unprivileged user to run as";
    TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0777);
    int status = asUnprivileged([&] {
        const std::string archive = folder.path() + "/ARCHIVE.TSX";
        putBytes(archive, filled(960, 'a'));
        putBytes(folder.path() + "/.ARCHIVE.TSX.lock", {});
        ::chmod((folder.path() + "/.ARCHIVE.TSX.lock").c_str(), 0);
        FileLock lock(archive);
        if (lock.held()) return 1;
        if (lock.fault() != FileFault::lockRefused) return 2;
        DirectoryFiles files(folder.path());
        return files.lock("ARCHIVE.TSX").error == fileError::lockRefused ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "1: held without the lock file, 2: another fault, 3: another code";
}

// A folder of a group of players: the lock file is theirs to open as the file is.
TEST(FileLock, TheLockFileMayBeOpenedByWhoeverMayWriteTheFile) {
    TemporaryFolder folder;
    const std::string archive = folder.path() + "/ARCHIVE.TSX";
    putBytes(archive, filled(960, 'a'));
    ::chmod(archive.c_str(), 0664);
    const mode_t mask = ::umask(022);
    { FileLock lock(archive); }
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() + "/.ARCHIVE.TSX.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u);
}

// A folder where no lock file can be made, whose files are written in place: the file itself is
// locked, and the folder stays as it was.
TEST(FileLock, WhereNoLockFileCanBeMadeTheFileItselfIsLocked) {
    if (!testing::unprivilegedUser()) GTEST_SKIP() << "no unprivileged user to run as";
    TemporaryFolder folder;
    const std::string shared = folder.path() + "/shared";
    ::mkdir(shared.c_str(), 0755);
    const std::string archive = shared + "/ARCHIVE.TSX";
    putBytes(archive, filled(960, 'a'));
    ::chmod(archive.c_str(), 0666);
    ::chmod(folder.path().c_str(), 0755);
    int status = asUnprivileged([&] {
        FileLock lock(archive);
        if (!lock.held()) return 1;
        // Another open and close of the file, as a read makes, leaves the lock in place.
        if (bytesOf(archive).size() != 960) return 2;
        pid_t child = ::fork();
        if (child == 0) {
            int fd = ::open(archive.c_str(), O_RDWR);
            struct flock probe {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            ::_exit(::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_WRLCK ? 0 : 3);
        }
        int raw = 0;
        ::waitpid(child, &raw, 0);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 4;
    });
    EXPECT_EQ(status, 0) << "1: not held, 2: unread, 3: the lock went with the read";
    EXPECT_EQ(entriesOf(shared), std::vector<std::string>{"ARCHIVE.TSX"});
}

}  // namespace
}  // namespace tessix
