/*
 * Walks an absolute path from the root, opening each step relative to the descriptor of the folder
 * just checked, then reads the last one into memory. Ownership and mode are taken from the open
 * descriptor, not the name, so what was checked is what gets read. The first step that fails ends
 * the walk with a message naming the path reached so far.
 */
#include "platform/files/TrustedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Environment.h"
#include "platform/UniqueFd.h"

namespace tessix {

namespace {

// Starts at 1 because the caller has already made sure of the leading slash. Empty parts are
// dropped, so "/etc//a/" gives "etc" and "a", while ".." stays a step like any other.
std::vector<std::string> stepsOf(const std::string& path) {
    std::vector<std::string> steps;
    for (std::size_t start = 1; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) steps.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

// What makes the entry untrustworthy, or empty when only root or the user can change it.
std::string untrusted(const struct stat& info, bool folder) {
    if (info.st_uid != 0 && info.st_uid != ::getuid()) return "is owned by another user";
    // Only folders get the sticky exception: a folder of mode 1777 passes if its owner does, a
    // file of mode 0666 never.
    const bool sticky = folder && (info.st_mode & S_ISVTX) != 0;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !sticky) {
        return "is writable by others than its owner";
    }
    return {};
}

}  // namespace

TrustedText readTrustedFile(const std::string& path, std::size_t maxBytes) {
    TrustedText result;
    if (path.empty()) return result;
    const std::string shown = printable(path);
    auto fail = [&](const std::string& where, const std::string& why) {
        // A refused file counts as found, so callers must look at the problem before using the
        // text.
        result.found = true;
        result.problem = shown + " cannot be used: " + printable(where) + " " + why;
        return result;
    };
    if (path.front() != '/') return fail(path, "is not an absolute path");
    const std::vector<std::string> steps = stepsOf(path);
    if (steps.empty()) return fail(path, "is no file");
    UniqueFd at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string reached = "/";
    struct stat info {};
    if (!at || ::fstat(at.get(), &info) != 0) return fail(reached, std::strerror(errno));
    if (std::string why = untrusted(info, true); !why.empty()) return fail(reached, why);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const bool last = k + 1 == steps.size();
        // Without waiting, and never the terminal: a fifo or a device put there is refused below.
        const int flags =
            O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (last ? 0 : O_DIRECTORY);
        UniqueFd next(::openat(at.get(), steps[k].c_str(), flags));
        // The root already ends in a slash: "/" becomes "/etc", then "/etc/a".
        reached += (reached.size() > 1 ? "/" : "") + steps[k];
        if (!next) {
            if (errno == ENOENT) return result;  // not there: the defaults
            if (errno == ELOOP) return fail(reached, "is a symbolic link");
            if (errno == ENOTDIR) return fail(reached, "is not a folder");
            return fail(reached, "cannot be opened (" + std::string(std::strerror(errno)) + ")");
        }
        if (::fstat(next.get(), &info) != 0) return fail(reached, std::strerror(errno));
        if (last && !S_ISREG(info.st_mode)) return fail(reached, "is not a regular file");
        if (std::string why = untrusted(info, !last); !why.empty()) return fail(reached, why);
        // After the last step this is the file itself, and info still describes it.
        at = std::move(next);
    }
    result.found = true;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return fail(path, "is longer than " + std::to_string(maxBytes) + " bytes");
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(at.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(path, "cannot be read (" + std::string(std::strerror(errno)) + ")");
        if (n == 0) break;
        result.text.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since its size was taken, so the bytes actually read are counted
        // too; exactly maxBytes is still accepted.
        if (result.text.size() > maxBytes) {
            return fail(path, "is longer than " + std::to_string(maxBytes) + " bytes");
        }
    }
    return result;
}

}  // namespace tessix
