// Pattern tables kept in files: checked before they are trusted, rebuilt when damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <fstream>

#include "platform/UniqueFd.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/headless/Headless.h"
#include "solver/FifteenSolver.h"
#include "solver/TableFile.h"

namespace tessix {
namespace {

using solver::Pattern;

const Pattern group{4, {2, 3, 4}};

// What the tool would hear.
struct Heard : solver::TableObserver {
    void building(int table, int tables, double fraction) override {
        ++updates;
        EXPECT_EQ(table, 2);
        EXPECT_EQ(tables, 3);
        EXPECT_GE(fraction, last);
        last = fraction;
    }
    void notice(const std::string& text) override { notices.push_back(text); }
    int updates = 0;
    double last = 0;
    std::vector<std::string> notices;
};

std::vector<std::uint8_t> obtain(Files* folder, Heard& heard, bool& built) {
    // The packed bytes, which is what a file holds after its header.
    built = false;
    const solver::PackedTable table = solver::obtainTable(folder, group, 2, 3, heard, built);
    return {table.bytes().begin(), table.bytes().end()};
}

TEST(TableFile, EveryKindOfDamageIsCaught) {
    const solver::PackedTable entries =
        *solver::PackedTable::pack(group, solver::buildPatternTable(group));
    const std::vector<std::uint8_t> sound = solver::encodeTableFile(group, entries);
    const std::size_t at = solver::tableEntriesOffset(3360);
    ASSERT_EQ(at, solver::tableHeaderSize + 8);  // one block
    ASSERT_EQ(sound.size(), at + 3360 / 2);
    ASSERT_TRUE(solver::decodeTableFile(group, sound));
    EXPECT_TRUE(
        std::ranges::equal(solver::decodeTableFile(group, sound)->bytes(), entries.bytes()));

    struct Damage {
        const char* what;
        std::size_t at;  // the byte changed; past the end: the file cut short by one byte
    };
    const Damage damages[] = {
        {"name", 0},
        {"format version", 8},
        {"board size", 12},
        {"tile count", 13},
        {"a tile of the group", 15},
        {"entry count", 32},
        {"hash", 45},
        {"the block's hash", solver::tableHeaderSize + 3},
        {"an entry", at + 1000},
        {"the last entry", sound.size() - 1},
        {"cut short", sound.size()},
    };
    for (const Damage& damage : damages) {
        std::vector<std::uint8_t> bytes = sound;
        if (damage.at < bytes.size()) {
            bytes[damage.at] ^= 0x10;
        } else {
            bytes.pop_back();
        }
        EXPECT_FALSE(solver::decodeTableFile(group, bytes)) << damage.what;
    }
    // A sound file of another group is no table of this one.
    EXPECT_FALSE(solver::decodeTableFile({4, {2, 3, 8}}, sound));
    // Entries that hash right but do not put HOME at 0.
    const std::uint8_t home[] = {1, 2, 3};
    const std::uint32_t homeEntry = solver::placementIndex(home, 3, 16);
    std::vector<std::uint8_t> wrong(entries.bytes().begin(), entries.bytes().end());
    wrong[homeEntry / 2] =
        static_cast<std::uint8_t>(wrong[homeEntry / 2] | 1u << (homeEntry % 2 * 4));
    EXPECT_FALSE(solver::decodeTableFile(
        group, solver::encodeTableFile(group, solver::PackedTable(wrong, entries.entries()))));
}

TEST(TableFile, BuiltWhenMissingLoadedWhenSoundRebuiltWhenDamaged) {
    TemporaryFolder temp;
    DirectoryFiles folder(temp.path());
    const std::string name = solver::tableFileName(group);
    EXPECT_EQ(name, "pattern4-2-3-4.tbl");
    bool built = false;

    Heard first;
    std::vector<std::uint8_t> entries = obtain(&folder, first, built);
    EXPECT_TRUE(built);
    EXPECT_GT(first.updates, 0);
    EXPECT_DOUBLE_EQ(first.last, 1.0);
    EXPECT_TRUE(first.notices.empty());
    ReadResult stored = folder.read(name, std::size_t{1} << 26);
    ASSERT_EQ(stored.error, 0);
    std::vector<std::uint8_t> expected(
        stored.bytes.begin() + static_cast<std::ptrdiff_t>(solver::tableEntriesOffset(3360)),
        stored.bytes.end());
    EXPECT_EQ(expected, entries);

    Heard second;
    EXPECT_EQ(obtain(&folder, second, built), entries);
    EXPECT_FALSE(built);
    EXPECT_EQ(second.updates, 0);

    std::vector<std::uint8_t> damaged = stored.bytes;
    damaged[solver::tableEntriesOffset(3360) + 77] ^= 1;
    ASSERT_EQ(folder.replace(name, damaged), 0);
    Heard third;
    EXPECT_EQ(obtain(&folder, third, built), entries);
    EXPECT_TRUE(built);
    ASSERT_EQ(third.notices.size(), 1u);
    EXPECT_EQ(third.notices[0],
              "the stored table pattern4-2-3-4.tbl is damaged; building it again");
    EXPECT_EQ(folder.read(name, std::size_t{1} << 26).bytes, stored.bytes);
}

// A build killed while it wrote a table leaves its temporary file; the next run removes it, but
// not the one a build running at the same time is writing (it holds a lock on it).
TEST(TableFile, TemporariesOfKilledBuildsGoThoseOfRunningOnesStay) {
    TemporaryFolder temp;
    DirectoryFiles folder(temp.path());
    const std::string killed = temp.path() + "/.pattern4-2-3-4.tbl.tessix-k1ll3d";
    const std::string running = temp.path() + "/.pattern4-2-3-4.tbl.tessix-l1v1ng";
    const std::string retired = temp.path() + "/.pattern4-1-5-6-9-10-13.tbl.tessix-0ld000";
    for (const std::string& path : {killed, running, retired}) {
        std::ofstream(path) << "part of a table";
    }
    UniqueFd writer(::open(running.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);
    Heard heard;
    bool built = false;
    obtain(&folder, heard, built);  // built and kept
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running));
    std::ofstream(killed) << "part of a table";
    obtain(&folder, heard, built);  // loaded
    EXPECT_FALSE(built);
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running));
    solver::removeRetiredTables(folder, {{4, {2, 3, 4}}});
    EXPECT_FALSE(std::filesystem::exists(retired));
    EXPECT_TRUE(std::filesystem::exists(running));
}

// A folder that cannot be written to, or none at all: the table is built for the run.
TEST(TableFile, WithoutAPlaceToKeepItTheTableIsStillBuilt) {
    struct Refusing : Files {
        ReadResult read(const std::string&, std::size_t) override {
            return {fileError::notFound, {}};
        }
        void removeStaleTemporaries(const std::string&) override {}
        int replace(const std::string&, const std::vector<std::uint8_t>&) override {
            return fileError::diskFull;
        }
        LockResult lock(const std::string&) override { return {fileError::accessError, nullptr}; }
        int remove(const std::string&) override { return 0; }
        int rename(const std::string&, const std::string&) override { return 0; }
        bool exists(const std::string&) override { return false; }
    } refusing;
    bool built = false;
    Heard full;
    std::vector<std::uint8_t> entries = obtain(&refusing, full, built);
    EXPECT_TRUE(std::ranges::equal(
        entries, solver::PackedTable::pack(group, solver::buildPatternTable(group))->bytes()));
    ASSERT_EQ(full.notices.size(), 1u);
    EXPECT_EQ(full.notices[0],
              "could not keep the table pattern4-2-3-4.tbl (error code 61); it will be built "
              "again next time");

    Heard none;
    EXPECT_EQ(obtain(nullptr, none, built), entries);
    EXPECT_TRUE(built);
    EXPECT_TRUE(none.notices.empty());
}

// A table of several blocks is checked block by block: a changed word anywhere, in the first
// block or the last one cut short, and the file is damaged.
TEST(TableFile, ADamagedWordInAnyBlockIsCaught) {
    const Pattern five{4, {1, 5, 6, 9, 10}};
    const solver::PackedTable entries =
        *solver::PackedTable::pack(five, solver::buildPatternTable(five));
    const std::vector<std::uint8_t> sound = solver::encodeTableFile(five, entries);
    const std::size_t at = solver::tableEntriesOffset(entries.entries());
    const std::size_t blocks =
        (entries.bytes().size() + solver::tableBlockBytes - 1) / solver::tableBlockBytes;
    ASSERT_EQ(blocks, 4u);
    ASSERT_NE(entries.bytes().size() % solver::tableBlockBytes, 0u);  // the last is shorter
    ASSERT_TRUE(solver::decodeTableFile(five, sound));
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t first = at + b * solver::tableBlockBytes;
        const std::size_t last = std::min(first + solver::tableBlockBytes, sound.size()) - 1;
        for (std::size_t byte : {first, first + solver::tableBlockBytes / 2 + 5, last}) {
            if (byte >= sound.size()) continue;
            std::vector<std::uint8_t> bytes = sound;
            bytes[byte] ^= 0x80;
            EXPECT_FALSE(solver::decodeTableFile(five, bytes))
                << "block " << b << ", byte " << byte;
        }
        std::vector<std::uint8_t> bytes = sound;
        bytes[solver::tableHeaderSize + 8 * b + 7] ^= 1;  // the block's hash
        EXPECT_FALSE(solver::decodeTableFile(five, bytes)) << "hash of block " << b;
    }
}

// A table kept by an earlier version of the program is built again without a word of damage.
TEST(TableFile, ATableOfAnEarlierFormatIsBuiltAgainQuietly) {
    TemporaryFolder temp;
    DirectoryFiles folder(temp.path());
    std::vector<std::uint8_t> older = solver::encodeTableFile(
        group, *solver::PackedTable::pack(group, solver::buildPatternTable(group)));
    older[8] = static_cast<std::uint8_t>(solver::tableFormatVersion - 1);
    ASSERT_EQ(folder.replace(solver::tableFileName(group), older), 0);
    Heard heard;
    bool built = false;
    obtain(&folder, heard, built);
    EXPECT_TRUE(built);
    EXPECT_TRUE(heard.notices.empty());
}

// Tables of the groups used before go once new ones are built; a group still in use stays.
TEST(TableFile, TablesOfRetiredGroupsAreRemovedOnceNewOnesAreBuilt) {
    TemporaryFolder temp;
    DirectoryFiles folder(temp.path());
    for (const char* name : {"pattern4-1-5-6-9-10-13.tbl", "pattern4-2-3-4.tbl", "other.tbl"}) {
        ASSERT_EQ(folder.replace(name, {1, 2, 3}), 0);
    }
    solver::removeRetiredTables(folder, {{4, {1, 5, 6, 9, 10, 13}}, {4, {8}}});
    EXPECT_TRUE(folder.exists("pattern4-1-5-6-9-10-13.tbl"));
    EXPECT_FALSE(folder.exists("pattern4-2-3-4.tbl"));
    EXPECT_TRUE(folder.exists("other.tbl"));

    // Obtaining a whole set of tables clears them out only when one had to be built.
    const std::vector<Pattern> groups = {
        {4, {1, 2, 5, 6}}, {4, {3, 4, 7, 8}}, {4, {9, 10, 13, 14}}, {4, {11, 12, 15}}};
    solver::TableObserver quiet;
    solver::FifteenTables::obtain(groups, &folder, quiet);
    EXPECT_FALSE(folder.exists("pattern4-1-5-6-9-10-13.tbl"));
    ASSERT_EQ(folder.replace("pattern4-2-3-4.tbl", {1, 2, 3}), 0);
    solver::FifteenTables::obtain(groups, &folder, quiet);
    EXPECT_TRUE(folder.exists("pattern4-2-3-4.tbl"));
}

}  // namespace
}  // namespace tessix
