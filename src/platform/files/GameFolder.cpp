/*
 * Chooses the folder to play in, in two steps: systemFolderInputs gathers everything that touches
 * the environment or the disk, and chooseGameFolder decides from those values alone, so the order
 * of preference can be tried without a real file system. The remaining functions work on a chosen
 * folder: they find where its archive really lies, compare two spellings and make the folder.
 */
#include "platform/files/GameFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/FilePaths.h"

namespace tessix {

namespace {

bool holdsArchive(const std::string& folder) {
    // stat follows links, so a link to a missing archive counts as no archive.
    struct stat info {};
    return ::stat(joinPath(folder, "ARCHIVE.TSX").c_str(), &info) == 0;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// HOME, or the home folder the user database gives when HOME is not set.
std::string homeFolder() {
    std::string home = environmentValue("HOME");
    if (!home.empty()) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

}  // namespace

FolderChoice chooseGameFolder(const FolderInputs& inputs) {
    if (inputs.option) return {*inputs.option, FolderReason::option};
    if (inputs.environment) return {*inputs.environment, FolderReason::environment};
    if (inputs.currentHasArchive) return {".", FolderReason::current};
    if (!inputs.gamesFolder.empty() && inputs.gamesHasArchive) {
        return {inputs.gamesFolder, FolderReason::games};
    }
    // With the home "/home/ann" and a dataHome of "data", which is relative, the result is
    // "/home/ann/.local/share/tessix"; with "/data" it is "/data/tessix".
    std::string base = !inputs.dataHome.empty() && inputs.dataHome.front() == '/'
                           ? inputs.dataHome
                           : joinPath(inputs.home, ".local/share");
    return {joinPath(base, "tessix"), FolderReason::data};
}

FolderInputs systemFolderInputs(std::optional<std::string> option, std::string gamesFolder) {
    FolderInputs inputs;
    inputs.option = std::move(option);
    std::string environment = environmentValue("TESSIX_DIR");
    if (!environment.empty()) inputs.environment = environment;
    inputs.currentHasArchive = holdsArchive(".");
    inputs.gamesFolder = std::move(gamesFolder);
    // The emptiness test comes first because joinPath drops an empty folder, and the search would
    // then look in the current folder instead.
    inputs.gamesHasArchive = !inputs.gamesFolder.empty() && holdsArchive(inputs.gamesFolder);
    inputs.dataHome = environmentValue("XDG_DATA_HOME");
    inputs.home = homeFolder();
    return inputs;
}

std::string filesFolderOf(const std::string& folder) {
    const LinkEnd archive = followLinks(joinPath(folder, "ARCHIVE.TSX"));
    // An unchanged path means the archive is no link or is not there yet. A link to a missing file
    // still moves the choice to that file's folder, where the archive would be made.
    if (archive.fault != FileFault::none || archive.path == joinPath(folder, "ARCHIVE.TSX")) {
        return folder;
    }
    return folderOf(archive.path);
}

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // An inode number is unique only within one device, so both are compared. A name that cannot
    // be looked up makes the answer false.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool makeFolders(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::string parent = folderOf(path);
    // The folders above come first: for "a/b/c" with only "a" there, the calls go down to "a",
    // then make "a/b" and "a/b/c" on the way back. "/" and "." are their own parents, which ends
    // the descent.
    if (parent != path && !makeFolders(parent)) return false;
    // Another program may make the folder between the stat and the mkdir, so EEXIST counts as
    // success.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace tessix
