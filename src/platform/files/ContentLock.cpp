#include "platform/files/ContentLock.h"

#include <cerrno>

namespace tessix {

namespace {

int setContentLock(int fd, int command, short type) {
    struct flock bytes {};
    bytes.l_type = type;
    bytes.l_whence = SEEK_SET;
    bytes.l_start = 0;
    bytes.l_len = changeLockStart;
    for (;;) {
        if (::fcntl(fd, command, &bytes) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

}  // namespace

int lockContent(int fd, short type) {
    return setContentLock(fd, F_OFD_SETLKW, type);
}

void unlockContent(int fd) {
    // An open-file-description lock lives as long as the description, which a mapping keeps.
    setContentLock(fd, F_OFD_SETLK, F_UNLCK);
}

bool lockUnsupported(int error) {
    return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

}  // namespace tessix
