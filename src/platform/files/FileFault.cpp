/*
 * Translates in two steps: errno to a fault, which is fine enough for a message, then the fault to
 * one of the fewer codes the game knows. The second step loses detail on purpose of its table:
 * EROFS and EBUSY give different faults but the same access error. Both functions are plain
 * lookups without state, and whatever they do not recognise ends as a device error.
 */
#include "platform/files/FileFault.h"

#include <cerrno>

#include "platform/Platform.h"

namespace tessix {

// pathNotFound and lockRefused never come from here. ENOENT is given for a missing file and a
// missing folder alike, so telling them apart takes more than the errno; FileLock sets lockRefused
// itself.
FileFault faultFor(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return FileFault::none;
        case ENOENT:
            return FileFault::notFound;
        case ENOTDIR:
            return FileFault::notAFolder;
        case ELOOP:
            return FileFault::linkLoop;
        case ENAMETOOLONG:
            return FileFault::nameTooLong;
        case EINVAL:
        case EILSEQ:
            return FileFault::badName;
        case EISDIR:
            return FileFault::isFolder;
        // open gives ENXIO, for example, for a socket, or for a pipe opened for writing without
        // blocking while nobody reads it.
        case ENXIO:
        case ENODEV:
            return FileFault::notRegular;
        case EACCES:
        case EPERM:
            return FileFault::accessDenied;
        case EROFS:
            return FileFault::readOnlyFileSystem;
        case EBUSY:
        case ETXTBSY:
            return FileFault::busy;
        case ENOSPC:
        case EDQUOT:
            return FileFault::diskFull;
        case EFBIG:
            return FileFault::fileTooLarge;
        case ENOMEM:
            return FileFault::outOfMemory;
        // EIO lands here, along with every errno not named above.
        default:
            return FileFault::deviceError;
    }
}

int gameErrorCode(FileFault fault) {
    switch (fault) {
        case FileFault::none:
            return 0;
        case FileFault::notFound:
            return fileError::notFound;
        case FileFault::pathNotFound:
        case FileFault::notAFolder:
        case FileFault::linkLoop:
            return fileError::pathNotFound;
        case FileFault::nameTooLong:
        case FileFault::badName:
            return fileError::badFileName;
        case FileFault::isFolder:
        case FileFault::accessDenied:
        case FileFault::readOnlyFileSystem:
        case FileFault::busy:
            return fileError::accessError;
        case FileFault::notRegular:
            return fileError::badFileMode;
        case FileFault::diskFull:
        case FileFault::fileTooLarge:
            // The old system said "disk full" for a file that could not grow any further.
            return fileError::diskFull;
        case FileFault::outOfMemory:
            return fileError::outOfMemory;
        case FileFault::lockRefused:
            return fileError::lockRefused;
        // There is no default case, so a compiler that checks switches over enums can point out a
        // new fault without a code. The return after the switch also covers a value outside the
        // enum.
        case FileFault::deviceError:
            break;
    }
    return fileError::deviceError;
}

}  // namespace tessix
