/*
 * Reads, replaces, removes and renames files in one folder through POSIX calls, turning errno
 * values into the program's own error codes, with 0 for success. Each name passes through path()
 * before it reaches the system. A replacement is written in full to a temporary file and then
 * renamed over the target, so the old contents keep the name until the new ones are complete.
 */
#include "platform/DirectoryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tessix {

int errorCodeFor(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
            return fileError::notFound;
        case ENOTDIR:
            return fileError::pathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
            return fileError::accessError;
        case ENAMETOOLONG:
        case EINVAL:
            return fileError::badFileName;
        case ENOMEM:
            return fileError::outOfMemory;
        case ENOSPC:
        case EDQUOT:
            return fileError::diskFull;
        default:
            return fileError::deviceError;
    }
}

DirectoryFiles::DirectoryFiles(std::string folder) : folder_(std::move(folder)) {}

// An empty folder or "." leaves the name as it is; folder "saves" and name "a.dat" give
// "saves/a.dat".
std::string DirectoryFiles::path(const std::string& name) const {
    return folder_.empty() || folder_ == "." ? name : folder_ + "/" + name;
}

// A missing file in a missing folder is a missing path rather than a missing file.
static int missingCode(const std::string& folder) {
    struct stat info {};
    if (!folder.empty() && ::stat(folder.c_str(), &info) != 0) return fileError::pathNotFound;
    return fileError::notFound;
}

ReadResult DirectoryFiles::read(const std::string& name) {
    ReadResult result;
    int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT alone does not tell whether the file or its folder is missing, so missingCode
        // looks at the folder.
        result.error = errno == ENOENT ? missingCode(folder_) : errorCodeFor(errno);
        return result;
    }
    std::uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errorCodeFor(errno);
            // A failure partway drops what was gathered, so an error never comes with part of a
            // file.
            result.bytes.clear();
            break;
        }
        if (n == 0) break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return result;
}

static int writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errorCodeFor(errno);
        }
        // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next call starts
        // at offset 4096 with 5904 left.
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int DirectoryFiles::replace(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string target = path(name);
    // Renaming needs only the folder's permission; a write-protected file stays protected.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        return fileError::accessError;
    }
    // The temporary file lies in the target's folder because a rename cannot cross file systems.
    // mkstemp puts the real name over the X's in this string, which the later rename and unlink
    // rely on.
    std::string temporary = path("." + name + ".XXXXXX");
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno == ENOENT ? missingCode(folder_) : errorCodeFor(errno);

    // The new file keeps the old one's permissions, or gets the usual ones for a new file.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        // A umask of 022 turns 0666 into 0644; mkstemp creates the file as 0600, hence the fchmod
        // below.
        mode &= ~mask;
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errorCodeFor(errno);
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (error == 0 && ::fsync(fd) != 0) error = errorCodeFor(errno);
    // The descriptor is closed even after a failure, but the first error is the one reported.
    if (::close(fd) != 0 && error == 0) error = errorCodeFor(errno);
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errorCodeFor(errno);
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Syncing the folder makes the rename itself last; a failure here is ignored, as the new file
    // is already in place.
    int dir = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int DirectoryFiles::remove(const std::string& name) {
    return ::unlink(path(name).c_str()) == 0 ? 0 : errorCodeFor(errno);
}

int DirectoryFiles::rename(const std::string& from, const std::string& to) {
    return ::rename(path(from).c_str(), path(to).c_str()) == 0 ? 0 : errorCodeFor(errno);
}

bool DirectoryFiles::exists(const std::string& name) {
    struct stat info {};
    return ::stat(path(name).c_str(), &info) == 0;
}

}  // namespace tessix
