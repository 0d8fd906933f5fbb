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
// symbolic link to one file shares one lock file.
std::string lockFileOf(const std::string& path);

// Two locks, always taken in this order:
//
// - a POSIX record lock (fcntl F_SETLK) on the lock file beside the file. The lock file is never
//   renamed or removed, so the lock outlives the renames that replace the file, it is there before
//   the file is first made, and it holds on a network file system as well;
// - an open-file-description lock (F_OFD_SETLK) on the file itself, when it is there. Hard links
//   in other folders have lock files of their own, but they all lead to this one file, and a
//   file with more than one link is written in place, so the file stays the same one for as long
//   as it has them. A replace by rename gives the name a new file: whoever then gets the old
//   file's lock sees that the name leads elsewhere now and locks the new file instead. The
//   program's other opens of the file (a read) leave such a lock alone.
//
// Where the folder refuses to make a lock file (one whose files are then written in place), the
// lock on the file itself is the whole lock. A lock file that is there but refuses this user is
// a fault (lockRefused): others lock it, and the file's lock alone would not keep out those of
// them that lock only the lock file.
//
// The record lock belongs to the process: one program must not take the same lock twice.
class FileLock : public FileHold {
public:
    // Takes the lock, waiting as long as another program holds it; fault() tells when it could
    // not be had. A lock file made now gets the read and write bits of the file, or sharedMode
    // when that is not 0 (a folder of a group of players).
    // With wait false only the files are opened, and wait() or attempt() takes the lock: the
    // games group is needed to open a shared folder's files, not to wait for its lock.
    explicit FileLock(const std::string& path, mode_t sharedMode = 0, bool wait = true);
    void wait();
    // Takes the lock when nobody else holds it, without waiting: false while another holds it
    // (held() then false with no fault, and nothing of the lock is kept), true when it is taken
    // or could not be had (see fault()).
    bool attempt();
    // Letting go is closing the files.
    ~FileLock() override = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    FileFault fault() const { return fault_; }
    bool held() const { return fault_ == FileFault::none && taken_; }
    // The lock file, for messages: the one that refused this user, say.
    const std::string& lockPath() const { return lockPath_; }

private:
    bool lockTheFile(bool block);
    void fail(FileFault fault);

    std::string lockPath_;
    std::string target_;            // the file the chain of links leads to
    UniqueFd lockFd_;               // the lock file, or none where the folder makes none
    UniqueFd fileFd_;               // the file itself, while it is there
    short fileLockType_ = F_WRLCK;  // a read lock where the file opens only for reading
    bool fileOnly_ = false;         // no lock file: the file's lock is the whole lock
    FileFault fault_ = FileFault::none;
    bool taken_ = false;
};

}  // namespace tessix
