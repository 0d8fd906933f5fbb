#include "platform/files/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/ContentLock.h"
#include "platform/files/FilePaths.h"
#include "platform/files/RecordLock.h"

namespace tessix {

namespace {

int lockWhole(int fd, int command, short type) {
    return setRecordLock(fd, command, type, 0, 0);
}

// The file's own lock lies past its bytes, which reads and writes in place lock (ContentLock.h).
int lockChange(int fd, int command, short type) {
    return setRecordLock(fd, command, type, changeLockStart, 1);
}

// What F_SETLK and F_OFD_SETLK say when another holds the lock.
bool heldByAnother(int error) {
    return error == EAGAIN || error == EACCES;
}

// The lock file takes the read and write bits of the file it guards, so that whoever may change
// the file (a group of players, say) may also take its lock.
void shareLikeTheFile(int fd, const std::string& guarded, mode_t sharedMode) {
    struct stat file {};
    struct stat lock {};
    if (::fstat(fd, &lock) != 0 || lock.st_uid != ::geteuid()) return;  // theirs to set
    mode_t shared = sharedMode;
    if (::stat(guarded.c_str(), &file) == 0) shared |= file.st_mode & 0666;
    mode_t wanted = (lock.st_mode & 07777) | shared;
    if (wanted != (lock.st_mode & 07777)) ::fchmod(fd, wanted);
}

// The file itself, for its lock: for writing where this user may write it; otherwise for reading,
// whose read lock still keeps out every writer (who could not write the file anyway). None when
// it is not there or is no regular file, which a read then refuses.
struct OpenedFile {
    UniqueFd fd;
    short lockType = F_WRLCK;
    int error = 0;  // why it could not be opened for writing
};

OpenedFile openForLock(const std::string& path) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    OpenedFile file;
    file.fd.reset(::open(path.c_str(), O_RDWR | flags));
    if (!file.fd) {
        file.error = errno;
        if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY) {
            file.fd.reset(::open(path.c_str(), O_RDONLY | flags));
            file.lockType = F_RDLCK;
        }
    }
    struct stat info {};
    if (file.fd && (::fstat(file.fd.get(), &info) != 0 || !S_ISREG(info.st_mode))) file.fd.reset();
    return file;
}

// Whether the name still leads to the open file: a replace by rename gives it a new one.
bool stillNamed(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::string lockFileOf(const std::string& path) {
    LinkEnd end = followLinks(path);
    const std::string& target = end.fault == FileFault::none ? end.path : path;
    return joinPath(folderOf(target), "." + nameOf(target) + ".lock");
}

FileLock::FileLock(const std::string& path, mode_t sharedMode, bool wait) {
    LinkEnd end = followLinks(path);
    target_ = end.fault == FileFault::none ? end.path : path;
    lockPath_ = lockFileOf(path);
    lockFd_.reset(
        ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    const int lockError = lockFd_ ? 0 : errno;
    if (lockFd_) {
        shareLikeTheFile(lockFd_.get(), target_, sharedMode);
    } else if (lockError != EACCES && lockError != EPERM && lockError != EROFS) {
        fail(faultFor(lockError));
        return;
    } else if (struct stat there{}; lockError != EROFS && ::lstat(lockPath_.c_str(), &there) == 0) {
        // Others lock this lock file: the file's own lock would not keep out those of them that
        // lock nothing else, so this program must not change the file.
        fail(FileFault::lockRefused);
        return;
    } else {
        fileOnly_ = true;  // no lock file can be made here: the file itself carries the lock
    }
    OpenedFile file = openForLock(target_);
    if (fileOnly_ && (!file.fd || file.lockType != F_WRLCK)) {
        // A file that is not there yet has nobody to share it with until it is made, and it
        // cannot be made in a folder that refuses a lock file.
        fail(faultFor(file.error == ENOENT || file.error == 0 ? lockError : file.error));
        return;
    }
    fileFd_ = std::move(file.fd);
    fileLockType_ = file.lockType;
    if (wait) this->wait();
}

void FileLock::fail(FileFault fault) {
    fault_ = fault;
    lockFd_.reset();
    fileFd_.reset();
}

void FileLock::wait() {
    if (fault_ != FileFault::none || taken_) return;
    if (lockFd_) {
        if (int error = lockWhole(lockFd_.get(), F_SETLKW, F_WRLCK); error != 0) {
            fail(faultFor(error));
            return;
        }
    }
    lockTheFile(true);
}

bool FileLock::attempt() {
    if (fault_ != FileFault::none || taken_) return true;
    if (lockFd_) {
        const int error = lockWhole(lockFd_.get(), F_SETLK, F_WRLCK);
        if (heldByAnother(error)) return false;
        if (error != 0) {
            fail(faultFor(error));
            return true;
        }
    }
    if (lockTheFile(false)) return true;
    // Nothing is kept while another holds the file: the next attempt starts afresh.
    if (lockFd_) lockWhole(lockFd_.get(), F_SETLK, F_UNLCK);
    return false;
}

bool FileLock::lockTheFile(bool block) {
    // Each round follows a replace by rename that a program of another name made meanwhile; a few
    // in a row tell an attempt only that the file is busy.
    for (int round = 0;; ++round) {
        if (!fileFd_) {
            if (fileOnly_) {
                fail(FileFault::notFound);
                return true;
            }
            // Not there (yet): the lock file alone keeps out whoever would make it.
            taken_ = true;
            return true;
        }
        const int error =
            lockChange(fileFd_.get(), block ? F_OFD_SETLKW : F_OFD_SETLK, fileLockType_);
        if (!block && heldByAnother(error)) return false;
        if (error != 0) {
            fail(faultFor(error));
            return true;
        }
        if (stillNamed(fileFd_.get(), target_)) {
            taken_ = true;
            return true;
        }
        if (!block && round >= 3) return false;
        OpenedFile file = openForLock(target_);
        fileFd_ = std::move(file.fd);  // the old file's lock goes with its descriptor
        fileLockType_ = file.lockType;
    }
}

}  // namespace tessix
