// The first start in the player's own data folder: a new archive there, and the manual beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "puzzle/RandomSource.h"

namespace tessix {

// Under the archive's lock: when the folder holds no ARCHIVE.TSX yet, writes a new one and the
// manual (when there are bytes of it) as MANUAL.DOC. Returns 0 when the archive was made, -1
// when one was there already (another game's first start, say), or the error code of the write.
int startNewFolder(Files& files, RandomSource& random, const std::vector<std::uint8_t>& manual);

}  // namespace tessix
