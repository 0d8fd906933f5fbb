// The archive file as the game holds it in memory.
#pragma once

#include <array>
#include <cstdint>

#include "formats/ArchiveFormat.h"

namespace tessix {

struct ArchiveState {
    std::array<std::uint8_t, archiveSize> archiveImage{};
    int archiveBase = 0;
    int otherArchiveBase = halfArchiveSize;
    std::array<TopTenEntry, 10> topTen{};
    // The place (1..10) the last result took, while its table is shown; otherwise 0.
    int newRank = 0;
};

}  // namespace tessix
