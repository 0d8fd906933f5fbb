// One fcntl lock call on a range of a file's bytes, for every lock of the file layer: the lock of
// a change, the lock of the bytes while they are written in place, the games folder's one lock.
#pragma once

#include <sys/types.h>

namespace tessix {

// Sets a lock of the type (F_RDLCK, F_WRLCK, F_UNLCK) with the command (F_SETLK, F_SETLKW,
// F_OFD_SETLK, F_OFD_SETLKW) from start on, for length bytes (to the end and past it with 0):
// 0, or the errno. A signal that the program handles only restarts a wait.
int setRecordLock(int fd, int command, short type, off_t start, off_t length);

}  // namespace tessix
