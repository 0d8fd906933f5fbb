// What went wrong with a file, as the operating system told it, and the game's error code for it.
// The game sees only the codes; tessix-archive names the fault itself in its messages.
#pragma once

namespace tessix {

enum class FileFault {
    none,
    notFound,            // no such file
    pathNotFound,        // the folder that should hold it does not exist
    notAFolder,          // a part of the path is a file, not a folder
    linkLoop,            // symbolic links that lead round in a circle, or too many of them
    nameTooLong,         // the name or the whole path is too long
    badName,             // the system does not take the name
    isFolder,            // the name is a folder
    notRegular,          // a device, a pipe or a socket, which has no length to read or replace
    accessDenied,        // the permissions refuse it
    readOnlyFileSystem,  // the file system is mounted read-only
    busy,                // the file is in use and cannot be changed
    diskFull,            // no room left on the disk, or the quota is used up
    fileTooLarge,        // the file would grow past the size limit (ulimit -f)
    outOfMemory,
    lockRefused,  // the lock file is there but refuses this user: others lock it
    deviceError,  // any other failure
};

// The one table from errno to a fault.
FileFault faultFor(int errnoValue);

// The code the game's error handlers know for a fault: 53 no such file, 76 no such path, 64 bad
// file name, 75 path or file access error, 54 bad file mode (a device or a pipe), 61 disk full,
// 14 out of memory, 70 a lock file that refuses this user, 57 any other device error. 0 for none.
int gameErrorCode(FileFault fault);

}  // namespace tessix
