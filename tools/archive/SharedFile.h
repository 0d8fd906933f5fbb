// The files of a games folder (a folder that holds .tessix.journal and .tessix.lock beside
// ARCHIVE.TSX and the best files): running games hold them open, so they are never replaced.
// They are read beside the journal, so that a write under way is never taken for damage, and
// changed in place through the journal under the folder's lock, or not at all.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files/FileRead.h"
#include "platform/files/GamesFolderFiles.h"

namespace tessix::archivetool {

// The games folder the file of the path lies in (after its links), and its name there.
struct SharedPlace {
    std::string folder;
    std::string name;
};
std::optional<SharedPlace> sharedPlaceOf(const std::string& path);

// The file's bytes, read as FileArg's files would read them.
FileContent loadSharedFile(const SharedPlace& place, std::size_t maxBytes);

// The folder's files opened for a change, or nullptr after saying on err why the file at path
// cannot be changed (a user outside the group games cannot open the lock).
std::unique_ptr<GamesFolderFiles> openSharedForChange(const SharedPlace& place,
                                                      const std::string& path, std::ostream& err);

}  // namespace tessix::archivetool
