/*
 * Opens the shared folder and then its files relative to that descriptor, checking each by fstat
 * after the open, so that what was checked is what is used. openGamesFolder reaches the folder by
 * openStepByStep or openFollowing, as the rules say, and both judge it with folderFault; the files
 * go through fileFault. The first problem ends the work: it travels up as the end of a sentence
 * that the caller puts a path in front of, and the result then holds no folder.
 */
#include "platform/files/GamesFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/FilePaths.h"
#include "platform/files/Journal.h"

namespace tessix {

namespace {

const char* const reinstallFolder =
    "Ask the administrator to reinstall the game: its package makes the folder, owned by root and "
    "writable by nobody else, with its files.";
const char* const reinstallFile =
    "Ask the administrator to reinstall the game: its package makes the file, owned by root, "
    "group games, mode 0664.";

// The words follow a path and a space, so each answer has to read on from a name.
std::string openError(int error) {
    switch (error) {
        case ENOENT:
            return "is missing";
        case ELOOP:
            return "is a symbolic link, which the game does not follow there";
        case ENOTDIR:
            return "is not a folder";
        case EACCES:
        case EPERM:
            return "cannot be opened: permission denied (the game must be installed setgid games)";
        default:
            return std::string("cannot be opened: ") + std::strerror(error);
    }
}

// What is wrong with a folder on the way, or "" when nobody but root (or the owner) can change
// what it holds.
std::string folderFault(const struct stat& info, uid_t owner, bool last) {
    if (!S_ISDIR(info.st_mode)) return "is not a folder";
    if (info.st_uid != 0 && info.st_uid != owner) return "is not owned by root";
    // On the way, root's folders and the owner's both pass; the folder itself must be the owner's.
    // With owner 1000, a root-owned "/home" is accepted as a step but refused as the end.
    if (last && info.st_uid != owner) return "is not owned by root";
    // Mode 1777 passes for a folder on the way but not for the last one, where others could still
    // add files of their own; 0775 without the sticky bit fails in both places.
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // A sticky folder (/tmp) lets nobody move what root put there.
    if (othersWrite && (last || (info.st_mode & S_ISVTX) == 0)) {
        return "may be changed by users other than root";
    }
    return "";
}

// Writing by the group is let through, since that is how players of the games group change the
// files: 0664 passes, 0666 does not.
std::string fileFault(const struct stat& info, uid_t owner) {
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    if (info.st_nlink != 1) return "has more than one name (hard link)";
    if (info.st_uid != owner) return "is not owned by root";
    if ((info.st_mode & S_IWOTH) != 0) return "may be written by every user";
    return "";
}

// The folder opened one step at a time from the root, no step through a link. A problem names
// the folder on the way that has it.
UniqueFd openStepByStep(const std::string& path, uid_t owner, std::string& problem) {
    std::vector<std::string> steps;
    // Empty parts are skipped, so "/var//games/" gives "var" and "games". When no slash is left,
    // find returns npos, which min brings down to the length; start then passes the end and the
    // loop stops.
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) steps.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (path.empty() || path.front() != '/') {
        problem = path + " is not an absolute path";
        return {};
    }
    std::string reached = "/";
    UniqueFd at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Round k checks the folder reached after k steps before opening the next one through it, so
    // "/" is checked too and the last round, k equal to the number of steps, checks the folder
    // itself. Going on from a descriptor means that renaming a folder already passed cannot change
    // where the next step starts.
    for (std::size_t k = 0;; ++k) {
        struct stat info {};
        std::string fault;
        // errno comes from the failed open of the round before, or else from this fstat, so no
        // call that may change it should be put in between.
        if (!at || ::fstat(at.get(), &info) != 0) {
            fault = openError(errno);
        } else {
            fault = folderFault(info, owner, k == steps.size());
        }
        if (!fault.empty()) {
            problem = reached + " " + fault;
            return {};
        }
        if (k == steps.size()) return at;
        // Such a step is refused rather than worked out: "/var/../games" stops here once "/" and
        // "/var" have passed their checks.
        if (steps[k] == "." || steps[k] == "..") {
            problem = path + " is not a plain path";
            return {};
        }
        reached = joinPath(reached, steps[k]);
        UniqueFd next(
            ::openat(at.get(), steps[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // Linux answers ENOTDIR for a link opened with both O_DIRECTORY and O_NOFOLLOW, so a
        // second look without following is needed to tell a link from a plain file.
        struct stat link {};
        if (!next && ::fstatat(at.get(), steps[k].c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(link.st_mode)) {
            errno = ELOOP;  // said as a link, not as "not a folder"
        }
        // A failed open is handed on as an empty descriptor; the next round reports it, with the
        // path reached already naming the step that failed.
        at = std::move(next);
    }
}

UniqueFd openFollowing(const std::string& path, uid_t owner, std::string& problem) {
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0) {
        problem = path + " " + openError(errno);
        return {};
    }
    // Only the end of the path is judged here, hence the strict test for the last folder.
    if (std::string fault = folderFault(info, owner, true); !fault.empty()) {
        problem = path + " " + fault;
        return {};
    }
    return folder;
}

}  // namespace

GamesFolderOpening openGamesFolder(const std::string& path, const GamesFolderRules& rules) {
    GamesFolderOpening opening;
    GamesFolder folder;
    folder.path = path;
    std::string problem;
    folder.folder = rules.checkWholePath ? openStepByStep(path, rules.owner, problem)
                                         : openFollowing(path, rules.owner, problem);
    if (!folder.folder) {
        opening.problem =
            "the shared games folder cannot be used: " + problem + ".\n" + reinstallFolder;
        return opening;
    }
    const int access = rules.writable ? O_RDWR : O_RDONLY;
    // A pipe or a device put there must not block the opening, nor become the terminal.
    const int flags = access | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // Opens one file by its name inside the checked folder and tests it. On failure it writes the
    // problem and returns false, and the caller must then return at once.
    auto open = [&](const char* name, UniqueFd& fd) {
        fd.reset(::openat(folder.folder.get(), name, flags));
        struct stat info {};
        std::string fault;
        if (!fd) {
            fault = openError(errno);
        } else if (::fstat(fd.get(), &info) != 0) {
            fault = openError(errno);
        } else {
            fault = fileFault(info, rules.owner);
        }
        if (!fault.empty()) {
            opening.problem =
                "the shared file " + joinPath(path, name) + " " + fault + ".\n" + reinstallFile;
            fd.reset();
            return false;
        }
        // Read and written from here on as a plain file.
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
        return true;
    };
    // The descriptor at k belongs to the name at k, so the order of sharedFileNames must match
    // that of the files array, and it must not hold more names than the array has places.
    for (std::size_t k = 0; k < sharedFileNames.size(); ++k) {
        if (!open(sharedFileNames[k], folder.files[k])) return opening;
    }
    if (!open(journalFileName, folder.journal)) return opening;
    // Opened read-only, the folder gets no lock, and its lock descriptor stays empty.
    if (rules.writable && !open(folderLockFileName, folder.lock)) return opening;
    // Set only after every open has passed, so an early return never hands out a partly filled
    // folder.
    opening.folder = std::move(folder);
    return opening;
}

}  // namespace tessix
