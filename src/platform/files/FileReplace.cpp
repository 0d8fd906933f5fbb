#include "platform/files/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SignalHold.h"
#include "platform/UniqueFd.h"
#include "platform/files/ContentLock.h"
#include "platform/files/FilePaths.h"
#include "platform/files/TemporaryFiles.h"

namespace tessix {

namespace {

FileFault writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return faultFor(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return FileFault::none;
}

FileFault sync(const FlushFile& flush, int fd) {
    return flush(fd) == 0 ? FileFault::none : faultFor(errno);
}

// So that the rename itself survives a power cut.
void syncFolder(const FlushFile& flush, const std::string& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) flush(fd.get());
}

void keepMode(int fd, const struct stat& old) {
    ::fchmod(fd, old.st_mode & 07777);
}

// The owner and group first: changing them can clear the set-id bits that the mode then puts
// back. Someone else's file becomes the saver's own, in its group where the saver may keep it.
void keepOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
        // Where the group cannot be kept either, the file stays the saver's own.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            return keepMode(fd, old);
        }
    }
    keepMode(fd, old);
}

FileFault writeInPlace(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       const FlushFile& flush) {
    SignalHold hold;
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return faultFor(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return faultFor(errno);
    if (!S_ISREG(info.st_mode)) return FileFault::notRegular;
    // Readers wait while the bytes are written and cut, so that they take the old file or the new
    // one, never half of each.
    if (const int error = lockContent(fd.get(), F_WRLCK); error != 0 && !lockUnsupported(error)) {
        return faultFor(error);
    }
    // Writing before cutting, so that a crash leaves at least a whole file's length.
    FileFault fault = writeAll(fd.get(), bytes);
    if (fault == FileFault::none && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) {
        fault = faultFor(errno);
    }
    // The whole new content is there for a read now; the flush only puts it on the disk.
    unlockContent(fd.get());
    if (fault == FileFault::none) fault = sync(flush, fd.get());
    return fault;
}

}  // namespace

int flushToDisk(int fd) {
    return ::fsync(fd);
}

FileFault replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      const FlushFile& flush, mode_t newFileMode) {
    LinkEnd target = followLinks(path);
    if (target.fault != FileFault::none) return target.fault;
    if (target.exists) {
        if (S_ISDIR(target.info.st_mode)) return FileFault::isFolder;
        if (!S_ISREG(target.info.st_mode)) return FileFault::notRegular;
        // Renaming needs only the folder's permission; a write-protected file stays protected.
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
            return faultFor(errno);
        if (target.info.st_nlink > 1) return writeInPlace(target.path, bytes, flush);
    }

    SignalHold hold;
    TemporaryFile temporary = createTemporary(folderOf(target.path), nameOf(target.path));
    if (temporary.fault == FileFault::accessDenied && target.exists) {
        return writeInPlace(target.path, bytes, flush);
    }
    if (temporary.fault != FileFault::none) return temporary.fault;
    int fd = temporary.fd.get();
    if (target.exists) {
        keepOwnerAndMode(fd, target.info);
    } else if (newFileMode != 0) {
        ::fchmod(fd, newFileMode);
    }
    FileFault fault = writeAll(fd, bytes);
    if (fault == FileFault::none) fault = sync(flush, fd);
    if (fault == FileFault::none && ::rename(temporary.path.c_str(), target.path.c_str()) != 0) {
        fault = faultFor(errno);
    }
    if (fault != FileFault::none) {
        ::unlink(temporary.path.c_str());
        return fault;
    }
    temporary.fd.reset();
    syncFolder(flush, folderOf(target.path));
    return FileFault::none;
}

void removeStaleTemporariesOf(const std::string& path) {
    removeStaleTemporaries(folderOf(path), nameOf(path));
    LinkEnd target = followLinks(path);
    if (target.fault == FileFault::none && target.path != path) {
        removeStaleTemporaries(folderOf(target.path), nameOf(target.path));
    }
}

}  // namespace tessix
