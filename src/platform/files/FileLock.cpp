#include "platform/files/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/FilePaths.h"

namespace tessix {

namespace {

// Waits for a whole-file write lock; a signal that the program handles only restarts the wait.
int waitForLock(int fd, int command) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    for (;;) {
        if (::fcntl(fd, command, &whole) == 0) return 0;
        if (errno != EINTR) return errno;
    }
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

}  // namespace

std::string lockFileOf(const std::string& path) {
    LinkEnd end = followLinks(path);
    const std::string& target = end.fault == FileFault::none ? end.path : path;
    return joinPath(folderOf(target), "." + nameOf(target) + ".lock");
}

FileLock::FileLock(const std::string& path, mode_t sharedMode, bool wait) {
    const std::string lockPath = lockFileOf(path);
    fd_.reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd_) {
        shareLikeTheFile(fd_.get(), path, sharedMode);
    } else if (const int lockError = errno; lockError != EACCES && lockError != EROFS) {
        fault_ = faultFor(lockError);
    } else {
        // No lock file can be made here: the file itself carries the lock.
        fd_.reset(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        // A file that is not there yet has nobody to share it with until it is made, and it
        // cannot be made in a folder that refuses a lock file.
        if (!fd_) fault_ = faultFor(errno == ENOENT ? lockError : errno);
        command_ = F_OFD_SETLKW;
    }
    if (wait) this->wait();
}

void FileLock::wait() {
    if (!fd_ || waited_) return;
    waited_ = true;
    if (int error = waitForLock(fd_.get(), command_); error != 0) {
        fd_.reset();
        fault_ = faultFor(error);
    }
}

}  // namespace tessix
