// Paths of the real file system: the folder and the name in a path, and the file a chain of
// symbolic links leads to.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/files/FileFault.h"

namespace tessix {

// "a/b/NAME" gives "a/b" and "NAME"; a bare name lies in "."; "/NAME" in "/".
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
// The path of a name inside a folder; "." adds nothing.
std::string joinPath(const std::string& folder, const std::string& name);

// Where a path ends after every symbolic link in its last part has been followed: the file to
// read or replace, which may not exist yet (a link to a missing file).
struct LinkEnd {
    FileFault fault = FileFault::none;  // linkLoop after too many links
    std::string path;
    bool exists = false;
    struct stat info {};  // of the file at the end, when it exists
};
LinkEnd followLinks(const std::string& path);

// The fault for a name that open() did not find: a missing folder is a missing path rather than
// a missing file.
FileFault missingFault(const std::string& path);

}  // namespace tessix
