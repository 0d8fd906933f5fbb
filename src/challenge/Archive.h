// The archive file ARCHIVE.TSX: two 480-byte halves, each with the challenge puzzles, renewal
// counters and top-ten tables of sizes 4, 5 and 6.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessix {

struct Game;

inline constexpr const char* archiveFileName = "ARCHIVE.TSX";

std::array<std::uint8_t, 4> encodeInt32(std::uint32_t value);
std::uint32_t decodeInt32(const std::uint8_t* bytes);

// Offsets inside one half, for sizes 4, 5 and 6.
constexpr int puzzleOffset(int n) {
    return 40 * (n - 4);
}
constexpr int renewalCounterOffset(int n) {
    return 40 * n - 124;
}
constexpr int topTenEntryOffset(int n, int i) {
    return 120 * n + 12 * i - 372;
}

void readArchive(Game& game);
void writeArchive(Game& game);
void loadTopTen(Game& game, int n);
void storeTopTen(Game& game, int n);
void clearTopTen(Game& game, int n);
std::string readPuzzle(Game& game, int n);
void writePuzzle(Game& game, int n, std::string_view puzzle);
void bumpRenewalCounter(Game& game, int n);

}  // namespace tessix
