// Pattern tables kept between runs: each in a file of its own with a header that names the
// pattern and carries the entry count and a 64-bit hash of the entries. A file that does not
// match in every respect is taken for damaged, built again and written over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/PackedTable.h"
#include "solver/PatternDatabase.h"

namespace tessix::solver {

constexpr std::uint32_t tableFormatVersion = 2;
constexpr std::size_t tableHeaderSize = 48;

// E.g. "pattern4-1-5-6-9-10-13.tbl": a change of groups never meets an old file.
std::string tableFileName(const Pattern& pattern);

// A 64-bit hash of the bytes from `from` on (FNV-1a over 64-bit words).
std::uint64_t tableHash(const std::vector<std::uint8_t>& bytes, std::size_t from = 0);

std::vector<std::uint8_t> encodeTableFile(const Pattern& pattern, const PackedTable& table);
// The table, or nothing when the file is not a sound table of this pattern.
std::optional<PackedTable> decodeTableFile(const Pattern& pattern, std::vector<std::uint8_t> bytes);

// Removes the files of the groups the solver used before (6, 6 and 3 tiles) but those that
// belong to `partition`, with their leftover temporary files: once new tables are built, the old
// ones would only take up room.
void removeRetiredTables(Files& folder, const std::vector<Pattern>& partition);

// What a caller hears while tables are obtained.
class TableObserver {
public:
    virtual ~TableObserver() = default;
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
