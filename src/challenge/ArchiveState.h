// The archive file as the game holds it in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessix {

constexpr int archiveSize = 960;
constexpr int halfArchiveSize = 480;

struct TopTenEntry {
    std::string name = "NO NAME ";  // always 8 characters
    std::int32_t score = 32767000;  // moves x 1000 + efficiency
};

struct ArchiveState {
    std::array<std::uint8_t, archiveSize> archiveImage{};
    int archiveBase = 0;
    int otherArchiveBase = halfArchiveSize;
    std::array<TopTenEntry, 10> topTen{};
};

}  // namespace tessix
