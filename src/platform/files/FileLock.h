// The exclusive lock that makes a change of a shared file one step for every program that uses
// it: whoever holds it reads the file, changes it and replaces it before anyone else may read it
// for a change of their own.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>

#include "platform/Platform.h"
#include "platform/UniqueFd.h"
#include "platform/files/FileFault.h"

namespace tessix {

// ".ARCHIVE.TSX.lock" for ARCHIVE.TSX: beside the file a chain of links leads to, so that every
// name of one file shares one lock.
std::string lockFileOf(const std::string& path);

// A POSIX record lock (fcntl F_SETLKW) on the lock file beside the file. The lock file is never
// renamed or removed, so the lock outlives the renames that replace the file, and it holds on a
// network file system as well. Where no lock file can be made (a folder the program may not
// write, whose files are then written in place), the file itself is locked with an
// open-file-description lock, which the program's other opens of the file leave alone.
//
// POSIX record locks belong to the process: one program must not take the same lock twice.
class FileLock : public FileHold {
public:
    // Waits for the lock; fault() tells when it could not be had. A lock file made now gets the
    // read and write bits of the file, or sharedMode when that is not 0 (a folder of a group of
    // players).
    // With wait false only the lock file is opened, and wait() takes the lock: the games group
    // is needed to open a shared folder's lock file, not to wait for its lock.
    explicit FileLock(const std::string& path, mode_t sharedMode = 0, bool wait = true);
    void wait();
    // Letting go is closing the lock file.
    ~FileLock() override = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    FileFault fault() const { return fault_; }
    bool held() const { return fault_ == FileFault::none; }

private:
    UniqueFd fd_;
    FileFault fault_ = FileFault::none;
    int command_ = F_SETLKW;  // a POSIX record lock, or F_OFD_SETLKW on the file itself
    bool waited_ = false;
};

}  // namespace tessix
