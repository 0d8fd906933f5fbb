#include "platform/files/ContentLock.h"

#include <cerrno>

#include "platform/files/RecordLock.h"

namespace tessix {

namespace {

// The bytes of the file, up to the byte whose lock is the lock of a change.
int setContentLock(int fd, int command, short type) {
    return setRecordLock(fd, command, type, 0, changeLockStart);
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
