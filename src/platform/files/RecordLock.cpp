/*
 * Applies one byte-range lock through fcntl, asking again after an interruption.
 */
#include "platform/files/RecordLock.h"

#include <fcntl.h>

#include <cerrno>

namespace tessix {

int setRecordLock(int fd, int command, short type, off_t start, off_t length) {
    // Zeroed because the F_OFD commands require l_pid to be 0.
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    for (;;) {
        if (::fcntl(fd, command, &range) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

}  // namespace tessix
