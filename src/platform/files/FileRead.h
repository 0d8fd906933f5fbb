// Reading a file whose size is known in advance, so that whatever stands at its name (a device, a
// pipe, a huge or endless file) can neither block the program nor fill its memory.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/UniqueFd.h"
#include "platform/files/FileFault.h"

namespace tessix {

struct FileContent {
    FileFault fault = FileFault::none;
    // The file's length, which may be more than was read.
    std::uint64_t length = 0;
    // At most the bytes asked for, from the start of the file.
    std::vector<std::uint8_t> bytes;
};

// A file opened for reading, with what fstat says of it, or the fault of the open or the fstat.
// It is opened without blocking: a pipe put in the file's place would otherwise wait for a
// writer for ever.
struct OpenedFile {
    FileFault fault = FileFault::none;
    UniqueFd fd;
    struct stat info {};
};
OpenedFile openForReading(const std::string& path);

// Reads at most maxBytes of a regular file. A folder gives isFolder; a device, a pipe or a socket
// gives notRegular and is not read at all.
FileContent readFile(const std::string& path, std::size_t maxBytes);

}  // namespace tessix
