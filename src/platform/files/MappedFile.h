// A regular file's bytes mapped read-only into memory, so that a large file costs nothing until
// its pages are touched, and those come from the page cache without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/files/FileFault.h"

namespace tessix {

struct MappedContent {
    FileFault fault = FileFault::none;
    std::shared_ptr<const FileView> view;  // set when fault is none
};

// Maps the whole file at path when it is a regular file of at most maxBytes; a longer one is
// given as its first maxBytes, so that a size check rejects it as with readFile. Files are
// replaced by renaming a new one over them, so a mapping keeps the content it was made with; one
// with more than one name, which is written in place instead, is read as readFile reads it.
MappedContent mapFile(const std::string& path, std::size_t maxBytes);

}  // namespace tessix
