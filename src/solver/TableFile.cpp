#include "solver/TableFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace tessix::solver {

namespace {

constexpr std::string_view magic = "TESSIXPD";
constexpr std::size_t maxHeaderTiles = 14;

void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value,
                     int width) {
    for (int k = 0; k < width; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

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

std::uint32_t homeIndex(const Pattern& pattern) {
    std::array<std::uint8_t, 16> positions{};
    for (std::size_t k = 0; k < pattern.tiles.size(); ++k) {
        positions[k] = static_cast<std::uint8_t>(pattern.tiles[k] - 1);
    }
    return placementIndex(positions.data(), static_cast<int>(pattern.tiles.size()),
                          pattern.boardSize * pattern.boardSize);
}

}  // namespace

std::string tableFileName(const Pattern& pattern) {
    std::string name = "pattern" + std::to_string(pattern.boardSize);
    for (int tile : pattern.tiles) name += "-" + std::to_string(tile);
    return name + ".tbl";
}

std::uint64_t tableHash(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    // FNV-1a taken a 64-bit word at a time, with the word's bits folded down before each multiply
    // so that high bytes reach the low bits too: some ten times as fast as byte by byte, which
    // counts for tables read on every run.
    constexpr std::uint64_t prime = 0x100000001b3u;
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t k = std::min(from, bytes.size());
    for (; k + 8 <= bytes.size(); k += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + k, 8);
        hash = (hash ^ word ^ (word >> 29)) * prime;
        hash ^= hash >> 32;
    }
    for (; k < bytes.size(); ++k) hash = (hash ^ bytes[k]) * prime;
    return hash;
}

std::vector<std::uint8_t> encodeTableFile(const Pattern& pattern, const PackedTable& table) {
    std::vector<std::uint8_t> bytes = header(pattern, table.entries(), tableHash(table.bytes()));
    bytes.insert(bytes.end(), table.bytes().begin(), table.bytes().end());
    return bytes;
}

std::optional<PackedTable> decodeTableFile(const Pattern& pattern,
                                           std::vector<std::uint8_t> bytes) {
    const std::size_t entries = patternEntryCount(pattern);
    if (bytes.size() != tableHeaderSize + PackedTable::byteCount(entries)) return std::nullopt;
    std::uint64_t hash = tableHash(bytes, tableHeaderSize);
    std::vector<std::uint8_t> expected = header(pattern, entries, hash);
    if (!std::equal(expected.begin(), expected.end(), bytes.begin())) return std::nullopt;
    // The entries keep the file's storage: a 7-tile table is 29 MB.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(tableHeaderSize));
    PackedTable table(std::move(bytes), entries);
    // A hash that matches by chance still has to put HOME at distance 0.
    if (table.halfExcess(homeIndex(pattern)) != 0) return std::nullopt;
    return table;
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
        ReadResult stored = folder->read(
            name, tableHeaderSize + PackedTable::byteCount(patternEntryCount(pattern)) + 1);
        if (stored.error == 0) {
            if (auto entries = decodeTableFile(pattern, std::move(stored.bytes))) {
                return std::move(*entries);
            }
            observer.notice("the stored table " + name + " is damaged; building it again");
        } else if (stored.error != fileError::notFound) {
            observer.notice("could not read the stored table " + name + " (error code " +
                            std::to_string(stored.error) + "); building it again");
        }
    }
    std::optional<PackedTable> entries =
        PackedTable::pack(pattern, buildPatternTable(pattern, [&](double fraction) {
                              observer.building(table, tables, fraction);
                          }));
    if (!entries) throw std::logic_error("a pattern table that does not pack: " + name);
    wasBuilt = true;
    if (folder != nullptr) {
        int error = folder->replace(name, encodeTableFile(pattern, *entries));
        if (error != 0) {
            observer.notice("could not keep the table " + name + " (error code " +
                            std::to_string(error) + "); it will be built again next time");
        }
    }
    return std::move(*entries);
}

}  // namespace tessix::solver
