// Pattern tables kept between runs: each in a file of its own with a header that names the
// pattern and carries the entry count and a 64-bit hash of the list of block hashes that follows
// it, one for each 64 KiB of entries. The file is mapped rather than read, and the blocks are
// checked side by side on the machine's threads before the table is trusted. A file that does
// not match in every respect is taken for damaged, built again and written over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/PackedTable.h"
#include "solver/PatternDatabase.h"

namespace tessix::solver {

constexpr std::uint32_t tableFormatVersion = 3;
constexpr std::size_t tableHeaderSize = 48;
constexpr std::size_t tableBlockBytes = std::size_t{1} << 16;

// E.g. "pattern4-1-5-6-9-10-13.tbl": a change of groups never meets an old file.
std::string tableFileName(const Pattern& pattern);

// A 64-bit hash of the bytes (FNV-1a over 64-bit words, in four interleaved lanes).
std::uint64_t tableHash(std::span<const std::uint8_t> bytes);

// Where a table's entries start in its file: after the header and the block hashes.
std::size_t tableEntriesOffset(std::size_t entries);

std::vector<std::uint8_t> encodeTableFile(const Pattern& pattern, const PackedTable& table);
// The table, served from the file's own bytes, or nothing when the file is not a sound table of
// this pattern. Every block is checked before it returns.
std::optional<PackedTable> decodeTableFile(const Pattern& pattern,
                                           std::shared_ptr<const FileView> file);
std::optional<PackedTable> decodeTableFile(const Pattern& pattern, std::vector<std::uint8_t> bytes);

// Removes the files of the groups the solver used before (6, 6 and 3 tiles) but those that
// belong to `partition`, with their leftover temporary files: once new tables are built, the old
// ones would only take up room.
void removeRetiredTables(Files& folder, const std::vector<Pattern>& partition);

// What a caller hears while tables are obtained.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    // Before the tables of one board size are obtained (4 x 4 or 5 x 5).
    virtual void boardSize(int /*n*/) {}
    // While table `table` (1-based) of `tables` is built; fraction 0 .. 1.
    virtual void building(int /*table*/, int /*tables*/, double /*fraction*/) {}
    // Once the tables that had to be built are done.
    virtual void built() {}
    // Something the user should know: a damaged file, a table that could not be kept.
    virtual void notice(const std::string& /*text*/) {}
};

// The table from the folder when it is there and sound; otherwise built, and kept in the folder
// when one is given. Either way the temporary files of the table that a killed build left there
// are removed first. folder may be null: the table is then built every time. Sets wasBuilt when
// it had to be built.
PackedTable obtainTable(Files* folder, const Pattern& pattern, int table, int tables,
                        TableObserver& observer, bool& wasBuilt);

}  // namespace tessix::solver
