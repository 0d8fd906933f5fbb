// The lock on a file's bytes while they are written in place, so that a reader never takes a
// half-written file: the writer holds it exclusively for the write and the cut, every read holds
// it shared for the read.
//
// It is an open-file-description lock on the bytes of the file, and the lock of a change
// (FileLock) is one on a single byte past them, so that the program that holds a change may
// still read the file and write it in place, and a change going on elsewhere never delays a read.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

namespace tessix {

// The byte past every file's end whose lock is the lock of a change.
inline constexpr off_t changeLockStart = off_t{1} << 62;

// Waits for the lock on the bytes (F_RDLCK for a read, F_WRLCK for a write in place): 0, or the
// errno. A file system that has no such locks says so with EINVAL, ENOLCK or EOPNOTSUPP, and
// lockUnsupported tells those apart.
int lockContent(int fd, short type);
void unlockContent(int fd);
bool lockUnsupported(int error);

}  // namespace tessix
