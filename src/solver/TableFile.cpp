#include "solver/TableFile.h"

#include <algorithm>
#include <array>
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
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t k = from; k < bytes.size(); ++k) {
        hash = (hash ^ bytes[k]) * 0x100000001b3u;
    }
    return hash;
}

std::vector<std::uint8_t> encodeTableFile(const Pattern& pattern,
                                          const std::vector<std::uint8_t>& entries) {
    std::vector<std::uint8_t> bytes = header(pattern, entries.size(), tableHash(entries));
    bytes.insert(bytes.end(), entries.begin(), entries.end());
    return bytes;
}

std::optional<std::vector<std::uint8_t>> decodeTableFile(const Pattern& pattern,
                                                         const std::vector<std::uint8_t>& bytes) {
    const std::size_t entries = patternEntryCount(pattern);
    if (bytes.size() != tableHeaderSize + entries) return std::nullopt;
    std::uint64_t hash = tableHash(bytes, tableHeaderSize);
    std::vector<std::uint8_t> expected = header(pattern, entries, hash);
    if (!std::equal(expected.begin(), expected.end(), bytes.begin())) return std::nullopt;
    std::vector<std::uint8_t> table(bytes.begin() + static_cast<std::ptrdiff_t>(tableHeaderSize),
                                    bytes.end());
    // A hash that matches by chance still has to put HOME at distance 0.
    if (table[homeIndex(pattern)] != 0) return std::nullopt;
    return table;
}

std::vector<std::uint8_t> obtainTable(Files* folder, const Pattern& pattern, int table, int tables,
                                      TableObserver& observer, bool& wasBuilt) {
    const std::string name = tableFileName(pattern);
    if (folder != nullptr) {
        // One byte more than the table, so that a longer file shows as damaged unread.
        ReadResult stored = folder->read(name, tableHeaderSize + patternEntryCount(pattern) + 1);
        if (stored.error == 0) {
            if (auto entries = decodeTableFile(pattern, stored.bytes)) return std::move(*entries);
            observer.notice("the stored table " + name + " is damaged; building it again");
        } else if (stored.error != fileError::notFound) {
            observer.notice("could not read the stored table " + name + " (error code " +
                            std::to_string(stored.error) + "); building it again");
        }
    }
    std::vector<std::uint8_t> entries = buildPatternTable(
        pattern, [&](double fraction) { observer.building(table, tables, fraction); });
    wasBuilt = true;
    if (folder != nullptr) {
        int error = folder->replace(name, encodeTableFile(pattern, entries));
        if (error != 0) {
            observer.notice("could not keep the table " + name + " (error code " +
                            std::to_string(error) + "); it will be built again next time");
        }
    }
    return entries;
}

}  // namespace tessix::solver
