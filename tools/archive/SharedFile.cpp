#include "SharedFile.h"

#include <sys/stat.h>

#include "platform/files/FilePaths.h"
#include "platform/files/GamesFolder.h"
#include "platform/files/Journal.h"

namespace tessix::archivetool {

namespace {

// The folder's files as they are, checked as the game checks them, owned by whoever owns the
// folder (root, where the package made it).
GamesFolderOpening openShared(const SharedPlace& place, bool writable) {
    struct stat folder {};
    uid_t owner = ::stat(place.folder.c_str(), &folder) == 0 ? folder.st_uid : 0;
    return openGamesFolder(place.folder, {owner, false, writable});
}

}  // namespace

std::optional<SharedPlace> sharedPlaceOf(const std::string& path) {
    LinkEnd end = followLinks(path);
    if (end.fault != FileFault::none) return std::nullopt;
    SharedPlace place{folderOf(end.path), nameOf(end.path)};
    struct stat info {};
    if (!sharedFileId(place.name) ||
        ::lstat(joinPath(place.folder, journalFileName).c_str(), &info) != 0 ||
        ::lstat(joinPath(place.folder, folderLockFileName).c_str(), &info) != 0) {
        return std::nullopt;
    }
    return place;
}

FileContent loadSharedFile(const SharedPlace& place, std::size_t maxBytes) {
    FileContent content;
    GamesFolderOpening opening = openShared(place, false);
    // A folder that is no whole games folder (a file missing, one of another owner) is read as
    // any folder is, so that the fault said is the file's own.
    if (!opening.folder) return readFile(joinPath(place.folder, place.name), maxBytes);
    const std::uint32_t id = *sharedFileId(place.name);
    DescriptorRead read = readBesideJournal(opening.folder->journal.get(),
                                            opening.folder->files[id].get(), id, maxBytes);
    content.fault = read.fault;
    content.length = read.length;
    content.bytes = std::move(read.bytes);
    return content;
}

std::unique_ptr<GamesFolderFiles> openSharedForChange(const SharedPlace& place,
                                                      const std::string& path, std::ostream& err) {
    GamesFolderOpening opening = openShared(place, true);
    if (!opening.folder) {
        err << "tessix-archive: " << path << " is a file of the shared games folder "
            << place.folder << ", which running games hold open: it is changed only in place, "
            << "under the folder's lock, and that cannot be done here: "
            << opening.problem.substr(0, opening.problem.find('\n'))
            << "\nRun the command as root or as a member of the group games. Nothing was "
               "changed.\n";
        return nullptr;
    }
    return std::make_unique<GamesFolderFiles>(std::move(*opening.folder));
}

}  // namespace tessix::archivetool
