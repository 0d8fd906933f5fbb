// Replacing a file's whole content so that, whatever happens meanwhile, it holds either the old
// content or the new one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FileFault.h"

namespace tessix {

// Puts what was written to an open file or folder on the disk, as fsync does: 0, or -1 with errno
// set. Passed in so that a test can fail it or watch when it comes, which no file system does on
// demand.
using FlushFile = std::function<int(int fd)>;

// The system's flush, fsync.
int flushToDisk(int fd);

// A temporary file beside the file is written, flushed and renamed over it, with the terminating
// signals held throughout. A symbolic link is followed to the file it leads to, which is replaced
// in its own folder, so the link stays a link. The mode is kept, and the owner and group where
// the system allows.
//
// Two cases are written in place instead (from the start, the rest cut off, then flushed), which
// a crash in the middle can leave half-written: a file with more than one hard link, since a
// rename would split them, and a writable file in a folder where no temporary file can be made.
//
// A file that is not there yet gets the permissions a new file gets there, or newFileMode when it
// is not 0 (a folder of a group of players, whose files the whole group replaces).
FileFault replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      const FlushFile& flush = flushToDisk, mode_t newFileMode = 0);

// Removes what replaceFile leaves only when the program is killed outright: the stale temporary
// files of the path, and of the file its link leads to.
void removeStaleTemporariesOf(const std::string& path);

}  // namespace tessix
