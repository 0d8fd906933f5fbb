// The byte rules of ARCHIVE.TSX, shared by the game and the tessix-archive tool: what a valid
// top-ten entry and puzzle look like, what a new archive holds, and a full report of what is
// wrong with a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/RandomSource.h"

namespace tessix {

inline constexpr const char* archiveFileName = "ARCHIVE.TSX";
constexpr int archiveSize = 960;
constexpr int halfArchiveSize = 480;

// The 4-byte integer fields, least significant byte first.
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

struct TopTenEntry {
    std::string name = "NO NAME ";  // always 8 characters
    std::int32_t score = 32767000;  // moves x 1000 + efficiency
};

inline constexpr std::array<int, 3> challengeSizes = {4, 5, 6};

constexpr int topTenEntrySize = 12;
constexpr int topTenNameLength = 8;
inline constexpr std::string_view emptyEntryName = "NO NAME ";
constexpr std::uint32_t emptyEntryScore = 32767000;
constexpr std::uint32_t maxScoreMoves = 32767;
constexpr std::uint32_t maxEfficiency = 100;
constexpr std::uint32_t renewalCounterWrap = 2000000000;

// The 12 bytes of an empty place: "NO NAME " and 32767 moves at 0 %.
std::array<std::uint8_t, topTenEntrySize> emptyTopTenEntry();

enum class EntryCheck { ok, badNameCharacter, scoreOutOfRange };

// Letters, digits and the space.
bool isNameCharacter(std::uint8_t ch);
// Moves (score / 1000) 1..32767 and efficiency (score % 1000) 0..100; a value of 2^31 or more
// does not fit the score and is out of range.
bool isValidScore(std::uint32_t score);
// The check the game makes on each entry when it loads a top-ten table.
EntryCheck checkTopTenEntry(const std::uint8_t* entry);

// The check the game makes on each byte of a stored puzzle before play: 128 .. 128 + n*n.
bool isValidPuzzleByte(std::uint8_t byte, int n);
// Each of the cell values 0 .. n*n-1 exactly once.
bool isPermutation(std::string_view puzzle, int n);
// For a permutation: whether the puzzle can be brought HOME, by the inversion parity (for an even
// n together with the row of the empty cell).
bool isSolvable(std::string_view puzzle, int n);

// Every problem found in an archive file, in plain words naming the half, size and entry: first
// those that stop the game (wrong size; a puzzle that fails the game's stored-board check; a
// top-ten entry that fails checkTopTenEntry), then puzzles the game plays although they are no
// proper position (a repeated tile, or unsolvable). Empty when the file is fine.
std::vector<std::string> archiveProblems(const std::vector<std::uint8_t>& bytes);

// The number of three-move bursts a renewal makes: 5000 + 250 * floor(30 r) + 1.
int renewalBurstCount(RandomSource& random);
// A new archive image: in both halves and for each size a solvable puzzle scrambled from the
// solved board as deep as a renewal, counters 0, ten empty places per table, unused bytes 0.
std::vector<std::uint8_t> newArchiveImage(RandomSource& random);

}  // namespace tessix
