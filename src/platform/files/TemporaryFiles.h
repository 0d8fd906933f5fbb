// The temporary files through which a file is replaced. Each is named after the file it will
// replace, in the same folder: ".ARCHIVE.TSX.tessix-" and six letters or digits. Its writer holds
// an exclusive lock on it until the rename, and the kernel drops that lock when the writer dies
// however it dies, so a temporary that can be locked is one that nobody will finish.
#pragma once

#include <string>

#include "platform/UniqueFd.h"
#include "platform/files/FileFault.h"

namespace tessix {

// ".NAME.tessix-" (a very long NAME is cut, so that the temporary's name stays legal).
std::string temporaryPrefix(const std::string& name);
// Whether a folder entry is a temporary file of NAME: the prefix and exactly six letters or
// digits.
bool isTemporaryOf(const std::string& entry, const std::string& name);

struct TemporaryFile {
    FileFault fault = FileFault::none;
    UniqueFd fd;  // open for writing, locked
    std::string path;
};

// Makes a new, empty, locked temporary file for NAME in the folder, with the permissions a new
// file gets there.
TemporaryFile createTemporary(const std::string& folder, const std::string& name);

// Removes the temporary files of NAME in the folder that no live writer holds.
void removeStaleTemporaries(const std::string& folder, const std::string& name);

}  // namespace tessix
