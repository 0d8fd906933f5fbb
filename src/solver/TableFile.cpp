/*
 * Turns packed pattern tables into files and back, and falls back on a fresh build when a stored
 * file cannot be used. A file is a 48-byte header, a list of 8-byte block hashes and then the
 * entries; the header's hash vouches for the list, and the list for the entries. Writing and
 * checking share the function that makes the header, so a file is compared with the header it
 * would get today. obtainTable ties this together: view, decode, or else build, pack, encode and
 * store.
 */
#include "solver/TableFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "solver/Threads.h"

namespace tessix::solver {

namespace {

// Eight characters, which fill bytes 0 .. 7 of the header; the version follows at byte 8.
constexpr std::string_view magic = "TESSIXPD";
// The tile numbers take bytes 14 .. 27 at most, which keeps them clear of the entry count at byte
// 32.
constexpr std::size_t maxHeaderTiles = 14;

// Lowest byte first whatever the machine's own order: 3 with width 4 is written as 3, 0, 0, 0. The
// vector must already reach at + width, and width may not exceed 8, the bytes of the value.
void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value,
                     int width) {
    for (int k = 0; k < width; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// The hash is that of the list of block hashes, not of the entries themselves. Bytes that no field
// uses stay 0, and since decoding compares the whole header, they must be 0 in a stored file too.
std::vector<std::uint8_t> header(const Pattern& pattern, std::size_t entries, std::uint64_t hash) {
    std::vector<std::uint8_t> bytes(tableHeaderSize, 0);
    std::copy(magic.begin(), magic.end(), bytes.begin());
    putLittleEndian(bytes, 8, tableFormatVersion, 4);
    bytes[12] = static_cast<std::uint8_t>(pattern.boardSize);
    bytes[13] = static_cast<std::uint8_t>(pattern.tiles.size());
    for (std::size_t k = 0; k < pattern.tiles.size() && k < maxHeaderTiles; ++k) {
        bytes[14 + k] = static_cast<std::uint8_t>(pattern.tiles[k]);
    }
    putLittleEndian(bytes, 32, entries, 8);
    putLittleEndian(bytes, 40, hash, 8);
    return bytes;
}

// Tile t has its HOME on cell t - 1, counted from 0, so the tiles 2, 3, 4 give the positions 1, 2,
// 3. The array holds 16 positions, the most tiles a pattern may have here.
std::uint32_t homeIndex(const Pattern& pattern) {
    std::array<std::uint8_t, 16> positions{};
    for (std::size_t k = 0; k < pattern.tiles.size(); ++k) {
        positions[k] = static_cast<std::uint8_t>(pattern.tiles[k] - 1);
    }
    return placementIndex(positions.data(), static_cast<int>(pattern.tiles.size()),
                          pattern.boardSize * pattern.boardSize);
}

// Rounds up, so that a last, partly filled block counts: 65,536 bytes are one block, 65,537 are
// two, and none gives 0.
std::size_t blockCount(std::size_t bytes) {
    return (bytes + tableBlockBytes - 1) / tableBlockBytes;
}

// The last block may be shorter than the others. b must be below the block count, or the
// subtraction would wrap.
std::span<const std::uint8_t> block(std::span<const std::uint8_t> entries, std::size_t b) {
    const std::size_t from = b * tableBlockBytes;
    return entries.subspan(from, std::min(tableBlockBytes, entries.size() - from));
}

// Starts from the highest byte, at + 7, and shifts it up as the lower ones follow; eight bytes
// from `at` must exist.
std::uint64_t getLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (int k = 7; k >= 0; --k) value = value << 8 | bytes[at + static_cast<std::size_t>(k)];
    return value;
}

// Every block against its hash, the blocks shared among the machine's threads: a mapped file's
// pages come in and are hashed side by side, which takes the check of 58 MB of tables from some
// 60 ms down to a few.
bool blocksMatch(std::span<const std::uint8_t> entries, std::span<const std::uint8_t> hashes) {
    const std::size_t blocks = blockCount(entries.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> sound{true};
    // No more threads than blocks; the max below still gives the calling thread a turn when there
    // are no blocks.
    const auto threads = static_cast<unsigned>(std::min<std::size_t>(machineThreads(), blocks));
    runTogether(std::max(1u, threads), [&](unsigned) {
        for (;;) {
            // Each index is handed out once, so the blocks are all covered even if fewer threads
            // start than were asked for. Relaxed order is enough, as the threads share only the
            // counter and the flag and the bytes are just read.
            const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
            // After a mismatch the other threads stop before their next block, since the answer
            // can no longer change.
            if (b >= blocks || !sound.load(std::memory_order_relaxed)) return;
            if (tableHash(block(entries, b)) != getLittleEndian(hashes, 8 * b)) {
                sound.store(false, std::memory_order_relaxed);
            }
        }
    });
    return sound.load();
}

// Serves only to choose whether a rejected file deserves a notice; it does not make the file
// usable.
bool isOlderFormat(const FileView& file) {
    if (file.size() < tableHeaderSize) return false;
    const std::span<const std::uint8_t> bytes(file.data(), file.size());
    return std::equal(magic.begin(), magic.end(), bytes.begin()) &&
           getLittleEndian(bytes, 8) % (std::uint64_t{1} << 32) < tableFormatVersion;
}

}  // namespace

// The order of the tiles is part of the name: the same group listed differently gets another file.
std::string tableFileName(const Pattern& pattern) {
    std::string name = "pattern" + std::to_string(pattern.boardSize);
    for (int tile : pattern.tiles) name += "-" + std::to_string(tile);
    return name + ".tbl";
}

std::uint64_t tableHash(std::span<const std::uint8_t> bytes) {
    // FNV-1a taken a 64-bit word at a time, with the word's bits folded down before each multiply
    // so that high bytes reach the low bits too; four lanes side by side, so that the multiplies
    // do not wait on one another. Tables are checked on every run.
    constexpr std::uint64_t prime = 0x100000001b3u;
    // The lanes start from different values, so the same word leaves a different state in each.
    std::array<std::uint64_t, 4> lanes = {0xcbf29ce484222325u, 0x84222325cbf29ce4u,
                                          0x9ce484222325cbf2u, 0x2325cbf29ce48422u};
    auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word ^ (word >> 29)) * prime;
        return hash ^ (hash >> 32);
    };
    std::size_t k = 0;
    // Only whole strides of 32 bytes go through the lanes; the 0 .. 31 bytes left over are taken
    // singly below. Of 70 bytes, 64 go through the lanes and 6 through the last loop.
    for (; k + 32 <= bytes.size(); k += 32) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            // Copied rather than cast, so the bytes need no alignment; the word takes the
            // machine's byte order.
            std::memcpy(&word, bytes.data() + k + 8 * lane, 8);
            lanes[lane] = mix(lanes[lane], word);
        }
    }
    std::uint64_t hash = lanes[0];
    for (std::size_t lane = 1; lane < 4; ++lane) hash = mix(hash, lanes[lane]);
    for (; k < bytes.size(); ++k) hash = (hash ^ bytes[k]) * prime;
    return mix(hash, bytes.size());
}

// For example, 100,000 packed bytes make two blocks, so the entries start at 48 + 2 * 8 = 64. Both
// encoding and decoding depend on this layout.
std::size_t tableEntriesOffset(std::size_t entries) {
    return tableHeaderSize + 8 * blockCount(PackedTable::byteCount(entries));
}

std::vector<std::uint8_t> encodeTableFile(const Pattern& pattern, const PackedTable& table) {
    const std::span<const std::uint8_t> entries = table.bytes();
    const std::size_t blocks = blockCount(entries.size());
    std::vector<std::uint8_t> hashes(8 * blocks);
    // The block hashes come first because the header needs the hash of their finished list.
    for (std::size_t b = 0; b < blocks; ++b) {
        putLittleEndian(hashes, 8 * b, tableHash(block(entries, b)), 8);
    }
    std::vector<std::uint8_t> bytes = header(pattern, table.entries(), tableHash(hashes));
    bytes.insert(bytes.end(), hashes.begin(), hashes.end());
    bytes.insert(bytes.end(), entries.begin(), entries.end());
    return bytes;
}

std::optional<PackedTable> decodeTableFile(const Pattern& pattern,
                                           std::shared_ptr<const FileView> file) {
    const std::size_t entries = patternEntryCount(pattern);
    const std::size_t at = tableEntriesOffset(entries);
    // The exact size is settled before anything is read: the subspans and the header comparison
    // below rely on it.
    if (!file || file->size() != at + PackedTable::byteCount(entries)) return std::nullopt;
    const std::span<const std::uint8_t> bytes(file->data(), file->size());
    const std::span<const std::uint8_t> hashes =
        bytes.subspan(tableHeaderSize, at - tableHeaderSize);
    // One comparison covers the magic, version, pattern, entry count and the hash of the list, so
    // the block hashes are known to be intact before the blocks are held against them.
    const std::vector<std::uint8_t> expected = header(pattern, entries, tableHash(hashes));
    if (!std::equal(expected.begin(), expected.end(), bytes.begin())) return std::nullopt;
    if (!blocksMatch(bytes.subspan(at), hashes)) return std::nullopt;
    // The view is given away only now, as the spans used for the checks point into its bytes.
    PackedTable table(std::move(file), at, entries);
    // A hash that matches by chance still has to put HOME at distance 0.
    if (table.halfExcess(homeIndex(pattern)) != 0) return std::nullopt;
    return table;
}

// Wraps the bytes in a view of their own, so they pass through the same checks as a file.
std::optional<PackedTable> decodeTableFile(const Pattern& pattern,
                                           std::vector<std::uint8_t> bytes) {
    return decodeTableFile(pattern, std::make_shared<CopiedView>(std::move(bytes)));
}

void removeRetiredTables(Files& folder, const std::vector<Pattern>& partition) {
    const std::vector<Pattern> retired = {
        {4, {1, 5, 6, 9, 10, 13}}, {4, {7, 8, 11, 12, 14, 15}}, {4, {2, 3, 4}}};
    for (const Pattern& old : retired) {
        const bool inUse = std::any_of(partition.begin(), partition.end(),
                                       [&](const Pattern& p) { return p.tiles == old.tiles; });
        if (inUse) continue;
        folder.remove(tableFileName(old));
        folder.removeStaleTemporaries(tableFileName(old));
    }
}

PackedTable obtainTable(Files* folder, const Pattern& pattern, int table, int tables,
                        TableObserver& observer, bool& wasBuilt) {
    const std::string name = tableFileName(pattern);
    if (folder != nullptr) {
        // What a build killed while it wrote the table left; a build running now keeps its own.
        folder->removeStaleTemporaries(name);
        // One byte more than the table, so that a longer file shows as damaged unread.
        const std::size_t count = patternEntryCount(pattern);
        ViewResult stored =
            folder->view(name, tableEntriesOffset(count) + PackedTable::byteCount(count) + 1);
        if (stored.error == 0) {
            // Asked before the view is moved into the decoder on the next line.
            const bool older = isOlderFormat(*stored.view);
            if (auto entries = decodeTableFile(pattern, std::move(stored.view))) {
                return std::move(*entries);
            }
            // A table of an earlier version of the program is simply made anew.
            if (!older) {
                observer.notice("the stored table " + name + " is damaged; building it again");
            }
        } else if (stored.error != fileError::notFound) {
            // A file that is not there is the ordinary first run and brings no notice.
            observer.notice("could not read the stored table " + name + " (error code " +
                            std::to_string(stored.error) + "); building it again");
        }
    }
    std::optional<PackedTable> entries =
        PackedTable::pack(pattern, buildPatternTable(pattern, [&](double fraction) {
                              observer.building(table, tables, fraction);
                          }));
    if (!entries) throw std::logic_error("a pattern table that does not pack: " + name);
    // Set but never cleared here, so one flag, false at the start, can gather the answer over
    // several tables.
    wasBuilt = true;
    if (folder != nullptr) {
        // A failure to store costs only a notice: the table in memory is returned all the same.
        int error = folder->replace(name, encodeTableFile(pattern, *entries));
        if (error != 0) {
            observer.notice("could not keep the table " + name + " (error code " +
                            std::to_string(error) + "); it will be built again next time");
        }
    }
    return std::move(*entries);
}

}  // namespace tessix::solver
