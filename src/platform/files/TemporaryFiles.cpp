#include "platform/files/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "platform/files/FilePaths.h"

namespace tessix {

namespace {

constexpr std::string_view suffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t suffixLength = 6;
// Room for the dot, the ".tessix-" and the suffix inside the 255 bytes a name may have.
constexpr std::size_t longestNamePart = 200;

std::string randomSuffix() {
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, suffixCharacters.size() - 1);
    std::string suffix;
    for (std::size_t k = 0; k < suffixLength; ++k) suffix += suffixCharacters[pick(device)];
    return suffix;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for the lock: a clean-up that took the new file for a stale one holds it for a moment.
bool lockExclusive(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

std::string temporaryPrefix(const std::string& name) {
    return "." + name.substr(0, longestNamePart) + ".tessix-";
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    std::string prefix = temporaryPrefix(name);
    if (entry.size() != prefix.size() + suffixLength || !entry.starts_with(prefix)) return false;
    return entry.find_first_not_of(suffixCharacters, prefix.size()) == std::string::npos;
}

TemporaryFile createTemporary(const std::string& folder, const std::string& name) {
    TemporaryFile temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.path = joinPath(folder, temporaryPrefix(name) + randomSuffix());
        // Mode 0666 leaves the rest to the umask, as for any new file.
        UniqueFd fd(::open(temporary.path.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
        if (!fd) {
            if (errno == EEXIST) continue;
            temporary.fault = errno == ENOENT ? FileFault::pathNotFound : faultFor(errno);
            return temporary;
        }
        // Without locks (some network file systems) the file is used all the same; a clean-up
        // there leaves every temporary alone.
        if (!lockExclusive(fd.get()) && errno != ENOLCK && errno != EOPNOTSUPP) {
            temporary.fault = faultFor(errno);
            ::unlink(temporary.path.c_str());
            return temporary;
        }
        // A clean-up may have removed the name between the open and the lock; then start again.
        struct stat opened {
        }, named{};
        if (::fstat(fd.get(), &opened) == 0 && ::lstat(temporary.path.c_str(), &named) == 0 &&
            sameFile(opened, named)) {
            temporary.fd = std::move(fd);
            return temporary;
        }
    }
    temporary.fault = FileFault::deviceError;
    return temporary;
}

void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) return;
    std::vector<std::string> candidates;
    {
        UniqueFd listFd(::fcntl(folderFd.get(), F_DUPFD_CLOEXEC, 0));
        if (!listFd) return;
        std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listFd.get()), ::closedir);
        if (!listing) return;
        listFd.release();  // the listing closes it
        while (const dirent* entry = ::readdir(listing.get())) {
            if (isTemporaryOf(entry->d_name, name)) candidates.emplace_back(entry->d_name);
        }
    }
    for (const std::string& entry : candidates) {
        UniqueFd fd(::openat(folderFd.get(), entry.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {
        }, named{};
        if (!fd || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a replace is writing it
        if (::fstatat(folderFd.get(), entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named)) {
            ::unlinkat(folderFd.get(), entry.c_str(), 0);
        }
    }
}

}  // namespace tessix
