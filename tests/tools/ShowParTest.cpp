// The par that show prints under each puzzle, kept in the solver's cache folder: a second show
// of the same archive searches nothing, a kept par is what it prints, and an entry that is damaged
// or belongs to another puzzle, solver or budget is searched again and written anew. While a par
// is searched, a line on the terminal says so and leaves no trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ProgressLine.h"
#include "formats/ArchiveFormat.h"
#include "platform/TerminalEmulator.h"
#include "platform/headless/Headless.h"
#include "puzzle/Scramble.h"
#include "solver/ParCache.h"
#include "solver/SolverSupport.h"
#include "support/ToolRun.h"

namespace tessix {
namespace {

namespace fs = std::filesystem;
using testing::ToolRun;

class ShowPar : public ::testing::Test {
protected:
    // The tests' 4 x 4 tables, reached through links from a cache folder of this test's own.
    ShowPar() {
        testing::standardTables();
        fs::create_directories(folder());
        for (const auto& table : fs::directory_iterator(TESSIX_TEST_TABLES)) {
            if (table.path().extension() == ".tbl") {
                fs::create_symlink(table.path(), folder() + "/" + table.path().filename().string());
            }
        }
    }

    std::string folder() const { return cache.path() + "/tessix"; }

    // With the budget 0: the reduction's answers, in a moment.
    ToolRun run(const std::string& args) {
        return testing::runArchiveTool(
            work.path(), logs.path(), args,
            "XDG_CACHE_HOME='" + cache.path() + "' TESSIX_SOLVER_NODES=0 ");
    }

    std::vector<std::string> namesStarting(const std::string& start) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(start, 0) == 0) names.push_back(name);
        }
        return names;
    }

    // The size-5 puzzle of the archive's first half, as the solver sees it.
    solver::Position firstFive() const {
        std::vector<std::uint8_t> archive = testing::fileBytes(work.path() + "/ARCHIVE.TSX");
        solver::Position position{5, {}};
        for (int k = 0; k < 25; ++k) {
            position.cells.push_back(static_cast<std::uint8_t>(
                archive[static_cast<std::size_t>(puzzleOffset(5) + k)] - boardStringOffset));
        }
        return position;
    }

    std::string entryPath() const { return folder() + "/" + solver::parFileName(firstFive()); }

    // The key of the kept entry, as its own key line gives it.
    solver::ParKey keyOfEntry() const {
        std::istringstream lines(testing::slurp(entryPath()));
        std::string magic, word;
        std::getline(lines, magic);
        solver::ParKey key;
        key.position = firstFive();
        int n = 0;
        lines >> word >> key.version >> key.fiveNodes >> key.sixWidth >> n;
        return key;
    }

    TemporaryFolder work;
    TemporaryFolder logs;
    TemporaryFolder cache;
};

// The second show of an archive finds every par kept: with the tables gone, any search would
// have to build them again, which the progress line would say.
TEST_F(ShowPar, ASecondShowReadsTheParsTheFirstKept) {
    ASSERT_EQ(run("create").status, 0);
    ToolRun first = run("show");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(namesStarting("par").size(), 6u) << "a par for each of the six puzzles";
    for (const std::string& table : namesStarting("pattern")) fs::remove(folder() + "/" + table);

    ToolRun second = run("show");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(second.err, "") << "no table was built";
    EXPECT_TRUE(namesStarting("pattern").empty());
}

// A kept par is what show prints, whatever a search would have found.
TEST_F(ShowPar, AKeptParIsPrinted) {
    ASSERT_EQ(run("create").status, 0);
    ASSERT_EQ(run("show").status, 0);
    testing::writeBytes(entryPath(), solver::encodePar(keyOfEntry(), {999, 1, false}));
    ToolRun shown = run("show");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("Par: found 999, at least 1\n"), std::string::npos) << shown.out;
}

struct SpoiltCase {
    const char* name;
    // What becomes of the entry's bytes, given the key it was written for.
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>, solver::ParKey)> spoil;
};

class SpoiltEntry : public ShowPar, public ::testing::WithParamInterface<SpoiltCase> {};

// Each spoilt entry is searched again: show prints the par it printed first, and the entry is
// as the first show wrote it.
TEST_P(SpoiltEntry, IsSearchedAgainAndWrittenAnew) {
    ASSERT_EQ(run("create").status, 0);
    ToolRun first = run("show");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<std::uint8_t> kept = testing::fileBytes(entryPath());
    testing::writeBytes(entryPath(), GetParam().spoil(kept, keyOfEntry()));
    ToolRun again = run("show");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(testing::fileBytes(entryPath()), kept);
}

// A par of 999 under a key that is not this one would show in the output if it were taken.
std::vector<std::uint8_t> foreign(solver::ParKey key,
                                  const std::function<void(solver::ParKey&)>& change) {
    change(key);
    return solver::encodePar(key, {999, 1, false});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SpoiltEntry,
    ::testing::Values(
        SpoiltCase{"AParDigitChanged",
                   [](std::vector<std::uint8_t> bytes, solver::ParKey) {
                       std::string text(bytes.begin(), bytes.end());
                       std::size_t digit = text.find("\npar ") + 5;
                       bytes[digit] = static_cast<std::uint8_t>(bytes[digit] == '9' ? '1' : '9');
                       return bytes;
                   }},
        SpoiltCase{"CutShort",
                   [](std::vector<std::uint8_t> bytes, solver::ParKey) {
                       bytes.resize(bytes.size() - 8);
                       return bytes;
                   }},
        SpoiltCase{"Empty", [](std::vector<std::uint8_t>,
                               solver::ParKey) { return std::vector<std::uint8_t>{}; }},
        SpoiltCase{"OfAnotherSolver",
                   [](std::vector<std::uint8_t>, solver::ParKey key) {
                       return foreign(key, [](solver::ParKey& k) { k.version += "-old"; });
                   }},
        SpoiltCase{"OfAnotherBudget",
                   [](std::vector<std::uint8_t>, solver::ParKey key) {
                       return foreign(key, [](solver::ParKey& k) { k.fiveNodes += 1; });
                   }},
        SpoiltCase{"OfAnotherPuzzle",
                   [](std::vector<std::uint8_t>, solver::ParKey key) {
                       return foreign(key, [](solver::ParKey& k) {
                           std::swap(k.position.cells[0], k.position.cells[1]);
                       });
                   }}),
    [](const auto& test) { return std::string(test.param.name); });

// Every byte of an entry counts: changed anywhere, it is no entry.
TEST(ParCache, AnEntryChangedInAnyByteIsNone) {
    solver::ParKey key{"1.0.0-1", 0, 1, {5, {}}};
    for (int k = 0; k < 25; ++k) key.position.cells.push_back(static_cast<std::uint8_t>(k));
    const solver::KeptPar par{106, 83, false};
    const std::vector<std::uint8_t> entry = solver::encodePar(key, par);
    ASSERT_EQ(solver::decodePar(key, entry), par);
    for (std::size_t at = 0; at < entry.size(); ++at) {
        std::vector<std::uint8_t> changed = entry;
        changed[at] ^= 0x01;
        EXPECT_EQ(solver::decodePar(key, changed), std::nullopt) << "byte " << at;
    }
}

// The search line as a terminal shows it: there while the par is searched (and again after a
// table build that came in between), gone once the par is printed on the same terminal.
TEST(ParProgress, TheSearchLineStandsWhileSearchedAndLeavesNoTrace) {
    for (int columns : {80, 40}) {
        std::ostringstream err;
        archivetool::ProgressLine line(err, "/cache/tessix", columns);
        TerminalEmulator screen(5, columns, true);
        // The tool's streams share the terminal, whose line discipline turns \n into \r\n.
        auto show = [&](std::string bytes) {
            for (std::size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; at += 2) {
                bytes.replace(at, 1, "\r\n");
            }
            screen.feed(bytes);
        };
        auto trimmed = [](std::string text) {
            return text.substr(0, text.find_last_not_of(' ') + 1);
        };
        line.searching(5);
        show(err.str());
        err.str("");
        const std::string wide =
            "tessix-archive: searching the par of a 5 x 5 challenge (seconds)...";
        EXPECT_EQ(trimmed(screen.rowText(1)), columns == 80 ? wide : "searching a par...")
            << columns;
        line.boardSize(5);
        line.building(1, 4, 0.5);
        line.built();
        show(err.str());
        err.str("");
        EXPECT_EQ(trimmed(screen.rowText(2)), columns == 80 ? wide : "searching a par...");
        line.searched();
        show(err.str() + "    Par: found 137, at least 71\n");
        EXPECT_EQ(trimmed(screen.rowText(2)), "    Par: found 137, at least 71") << columns;
        EXPECT_EQ(screen.cursorRow(), 3);
        EXPECT_EQ(trimmed(screen.rowText(3)), "");
    }
    std::ostringstream file;
    archivetool::ProgressLine line(file, "/cache/tessix", std::nullopt);
    line.searching(6);
    line.searched();
    EXPECT_EQ(file.str(), "") << "only on a terminal";
}

}  // namespace
}  // namespace tessix
