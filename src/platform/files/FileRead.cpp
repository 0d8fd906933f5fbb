#include "platform/files/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/UniqueFd.h"
#include "platform/files/ContentLock.h"
#include "platform/files/FilePaths.h"

namespace tessix {

namespace {

FileFault kindFault(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return FileFault::isFolder;
    if (!S_ISREG(info.st_mode)) return FileFault::notRegular;
    return FileFault::none;
}

}  // namespace

OpenedFile openForReading(const std::string& path) {
    OpenedFile file;
    file.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.fd) {
        file.fault = errno == ENOENT ? missingFault(path) : faultFor(errno);
    } else if (::fstat(file.fd.get(), &file.info) != 0) {
        file.fault = faultFor(errno);
    }
    return file;
}

FileContent readFile(const std::string& path, std::size_t maxBytes) {
    FileContent content;
    // A device is not even opened: opening some of them already does something.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && kindFault(info) == FileFault::notRegular) {
        content.fault = FileFault::notRegular;
        return content;
    }
    OpenedFile opened = openForReading(path);
    content.fault = opened.fault != FileFault::none ? opened.fault : kindFault(opened.info);
    if (content.fault != FileFault::none) return content;
    const UniqueFd& fd = opened.fd;
    info = opened.info;
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    // A file with more than one name is written in place: the shared lock on its bytes waits for
    // a write that is going on, so that no read takes half of one. Where the file system has no
    // such locks the file is read all the same.
    if (const int error = lockContent(fd.get(), F_RDLCK); error != 0 && !lockUnsupported(error)) {
        content.fault = faultFor(error);
        return content;
    }

    auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    // Read straight into the result, sized for the length the file had and one byte more, in
    // which the read that finds the end lands; it grows only for a file that grows meanwhile or
    // that does not give its length (those of /proc).
    std::vector<std::uint8_t>& bytes = content.bytes;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size + 1, maxBytes)));
    std::size_t have = 0;
    while (have < maxBytes) {
        if (have == bytes.size()) {
            bytes.resize(std::min(maxBytes, std::max<std::size_t>(2 * have, 4096)));
        }
        ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            content.fault = faultFor(errno);
            bytes.clear();
            return content;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    // A file that shrank or grew while it was read is as long as what was found in it.
    content.length = content.bytes.size() < maxBytes
                         ? content.bytes.size()
                         : std::max<std::uint64_t>(size, content.bytes.size());
    return content;
}

}  // namespace tessix
