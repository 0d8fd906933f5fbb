// tessix-archive solve and the par in show, run as the program, with the tables in a temporary
// cache folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "challenge/Archive.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "platform/headless/Headless.h"
#include "puzzle/MovePacking.h"
#include "solver/Position.h"
#include "solver/Replay.h"
#include "solver/SolverSupport.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string valuesOf(const solver::Position& position) {
    std::string text;
    for (std::uint8_t value : position.cells) text += " " + std::to_string(value);
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The moves of a JSON answer, after the fields that come before them.
std::string jsonMoves(const std::string& out, const std::string& before) {
    const std::string head = before + ",\"moves\":\"", tail = "\"}\n";
    if (out.rfind(head, 0) != 0 || out.size() < head.size() + tail.size() ||
        out.substr(out.size() - tail.size()) != tail) {
        return "(not the expected JSON)";
    }
    return out.substr(head.size(), out.size() - head.size() - tail.size());
}

// Runs a shell command with a terminal of the given width as its standard input, output and
// error; returns all it wrote there.
std::string runInTerminal(const std::string& command, int columns) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "(no pty)";
    const std::string slaveName = ::ptsname(master);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        int slave = ::open(slaveName.c_str(), O_RDWR);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(slave, TIOCSWINSZ, &size);
        for (int fd : {0, 1, 2}) ::dup2(slave, fd);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string output;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;  // EIO once the program and its terminal are gone
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    return output;
}

// The longest stretch the cursor travels on one line: what a terminal wraps when it is wider
// than the terminal.
std::size_t longestLine(const std::string& output) {
    std::size_t column = 0, longest = 0;
    for (char ch : output) {
        column = ch == '\r' || ch == '\n' ? 0 : column + 1;
        longest = std::max(longest, column);
    }
    return longest;
}

// No 5 x 5 search in these runs: its tables of 255 MB are no test's to build (the solver's own
// tests search with small groups), and 5 x 5 and 6 x 6 get the reduction's solution.
const std::string smallBudget = "TESSIX_SOLVER_NODES=0";

class SolveTool : public ::testing::Test {
protected:
    ToolRun run(const std::string& args) {
        std::string out = logs.path() + "/out", err = logs.path() + "/err";
        std::string command = "cd '" + work.path() + "' && XDG_CACHE_HOME='" + cache.path() + "' " +
                              smallBudget + " '" TESSIX_ARCHIVE_TOOL "' " + args + " >'" + out +
                              "' 2>'" + err + "' </dev/null";
        int raw = std::system(command.c_str());
        ToolRun result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = slurp(out);
        result.err = slurp(err);
        return result;
    }
    std::string tables() const { return cache.path() + "/tessix"; }

    TemporaryFolder work;
    TemporaryFolder logs;
    TemporaryFolder cache;
};

TEST_F(SolveTool, PrintsTheLengthAndTheMovesOrOneJsonObject) {
    ToolRun two = run("solve 1 2 3 4 5 6 0 7 8");
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out, "2 moves, optimal\nLL\n");
    EXPECT_EQ(two.err, "");

    EXPECT_EQ(run("solve 1 2 3 4 5 6 7 8 0").out, "0 moves, optimal\n\n");

    // The values may also come joined by commas.
    ToolRun far = run("solve --json 8,6,7,2,5,4,3,0,1");
    EXPECT_EQ(far.status, 0);
    std::string moves = jsonMoves(
        far.out, "{\"size\":3,\"solvable\":true,\"length\":31,\"optimal\":true,\"lowerBound\":31");
    EXPECT_EQ(moves.size(), 31u) << far.out;
    EXPECT_TRUE(solver::replaySolves(testing::board(3, {8, 6, 7, 2, 5, 4, 3, 0, 1}), moves));
}

TEST_F(SolveTool, BoardsThatCannotBeSolvedFailWithTheReason) {
    struct Case {
        const char* args;
        const char* reason;
    };
    const Case cases[] = {
        {"2 1 3 4 5 6 7 8 0",
         "it lies in the half of all positions that cannot reach HOME (swapping two tiles would "
         "mend it)"},
        {"1 2 3 4 5 5 7 8 0", "tile 5 appears more than once"},
        {"1 2 3 4 5 6 7 8 8", "there is no empty cell (0)"},
        {"1 2 3 4 5 6 7 0 0", "there are 2 empty cells (0); a board has one"},
        {"1 2 3 4 5 6 7 8 0 10 11 12 13 14 15 99",
         "the value 99 is no cell of a 4 x 4 board (the values are 0 to 15)"},
    };
    for (const Case& c : cases) {
        ToolRun text = run(std::string("solve ") + c.args);
        EXPECT_EQ(text.status, 1) << c.args;
        EXPECT_EQ(text.out, "");
        EXPECT_EQ(text.err,
                  std::string("tessix-archive: this board cannot be solved: ") + c.reason + ".\n");
    }
    ToolRun json = run("solve --json 1 2 3 4 5 5 7 8 0");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "{\"size\":3,\"solvable\":false,\"problem\":\"tile 5 appears more than once\"}\n");
    // No search was started, so no tables were made.
    EXPECT_FALSE(std::filesystem::exists(tables() + "/pattern4-8.tbl"));
}

TEST_F(SolveTool, CommandLineMistakesAreUsageErrors) {
    const char* cases[] = {"solve",
                           "solve 1 2 3",
                           "solve 1 2 3 4 5 6 7 8 x",
                           "solve 1 2 3 4 5 6 7 8 -1",
                           "solve 1,,2 3 4 5 6 7 8 0",
                           "solve 1 2 3 4 5 6 7 8 0 --jsn"};
    for (const char* args : cases) {
        ToolRun wrong = run(args);
        EXPECT_EQ(wrong.status, 2) << args;
        EXPECT_EQ(wrong.out, "") << args;
        EXPECT_NE(wrong.err.find("tessix-archive: "), std::string::npos) << args;
    }
    EXPECT_EQ(run("solve 1 2 3").err,
              "tessix-archive: solve takes the 9, 16, 25 or 36 values of a 3 x 3 to 6 x 6 board "
              "in reading order, 0 for the empty cell; 3 were given.\n");
}

// Puzzles the game would play although they are no proper position get no par, and need no
// tables to say so.
TEST_F(SolveTool, ShowGivesNoParForAPuzzleThatCannotBeSolved) {
    std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
    bytes[static_cast<std::size_t>(puzzleOffset(5)) + 1] = 128 + 1;          // tile 1 twice
    bytes[480 + static_cast<std::size_t>(puzzleOffset(4)) + 14] = 128 + 14;  // swap 14 and 15
    bytes[480 + static_cast<std::size_t>(puzzleOffset(4)) + 13] = 128 + 15;
    bytes[480 + static_cast<std::size_t>(puzzleOffset(6))] = 7;  // no cell value
    {
        std::ofstream out(work.path() + "/ARCHIVE.TSX", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    ToolRun shown = run("show");
    // Shown whole, and failed: the game refuses such an archive.
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.err.find("tessix-archive: ARCHIVE.TSX has 3 problems; run 'tessix-archive "
                             "check ARCHIVE.TSX' for details.\n"),
              std::string::npos)
        << shown.err;
    for (const char* par : {
             "    Par: none, the puzzle cannot be solved: tile 1 appears more than once\n",
             "    Par: none, the puzzle cannot be solved: it lies in the half of all positions "
             "that "
             "cannot reach HOME (swapping two tiles would mend it)\n",
             "    Par: none, the puzzle holds bytes that are no cells\n",
             "    Par: 0 moves, optimal\n",
         }) {
        EXPECT_NE(shown.out.find(par), std::string::npos) << par << shown.out;
    }
    EXPECT_FALSE(std::filesystem::exists(tables() + "/pattern4-8.tbl"));
}

// While the small table is built, in a cache folder with a long path: on an 80-column terminal
// the progress line never wraps and ends as one line above the answer; under show, with its
// output and errors in one file, it never lands inside a line of the output.
TEST_F(SolveTool, TheProgressLineFitsTheTerminalAndStaysOutOfTheOutput) {
    testing::standardTables();
    const std::string longCache =
        cache.path() +
        "/a-cache-folder-with-a-name-long-enough/to-make-any-line-that-names-it-wrap";
    const std::string folder = longCache + "/tessix";
    std::filesystem::create_directories(folder);
    for (const char* name : {"pattern4-1-2-3-4-5-6-7.tbl", "pattern4-9-10-11-12-13-14-15.tbl"}) {
        std::filesystem::copy_file(std::string(TESSIX_TEST_TABLES) + "/" + name,
                                   folder + "/" + name);
    }
    const std::string tool = "cd '" + work.path() + "' && XDG_CACHE_HOME='" + longCache + "' " +
                             smallBudget + " '" TESSIX_ARCHIVE_TOOL "' ";
    const std::string screen =
        runInTerminal(tool + "solve 5 1 2 4 9 6 3 8 13 10 7 11 14 15 0 12", 80);
    EXPECT_TRUE(std::filesystem::exists(folder + "/pattern4-8.tbl"));
    EXPECT_LE(longestLine(screen), 79u) << screen;
    EXPECT_NE(screen.find("\rtessix-archive: building"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\rtessix-archive: built the solver's 4 x 4 tables."), std::string::npos);
    const std::size_t answer = screen.find("11 moves, optimal\r\n");
    ASSERT_NE(answer, std::string::npos) << screen;
    // One line of progress above the answer: it has no line end before its last.
    EXPECT_EQ(
        std::count(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(answer), '\n'), 1)
        << screen;

    // show finds a par under each puzzle, verify the optimum of a record's puzzle.
    ASSERT_EQ(run("create").status, 0);
    const int cells[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};
    BestRecord record{bestMarkWritten, "", "ANN     ", 2100, makeTimeStamp(3, 15, 1994, 14, 5, 33),
                      *packMoves("LU")};
    for (int value : cells) record.puzzle += static_cast<char>(128 + value);
    std::vector<std::uint8_t> bytes = encodeBestRecord(record);
    std::ofstream(work.path() + "/ARC4BEST.TSX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    for (const char* command : {"show", "verify ARC4BEST.TSX"}) {
        std::filesystem::remove(folder + "/pattern4-8.tbl");
        const std::string both = logs.path() + "/both";
        ASSERT_EQ(std::system((tool + command + " >'" + both + "' 2>&1").c_str()), 0) << command;
        int progress = 0;
        for (const std::string& text : linesOf(slurp(both))) {
            std::size_t at = text.find("tessix-archive:");
            EXPECT_TRUE(at == std::string::npos || at == 0) << command << ": " << text;
            progress += at == 0 ? 1 : 0;
        }
        EXPECT_EQ(progress, 2) << command;
    }
}

// The one test that lets the tool build 4 x 4 tables, in its own cache folder. The two large
// ones, which take a while to build, come from the tests' shared folder; the small one is built.
TEST_F(SolveTool, BuildsTheTablesOnceKeepsThemAndMendsADamagedOne) {
    testing::standardTables();
    std::filesystem::create_directories(tables());
    for (const char* name : {"pattern4-1-2-3-4-5-6-7.tbl", "pattern4-9-10-11-12-13-14-15.tbl"}) {
        std::filesystem::copy_file(std::string(TESSIX_TEST_TABLES) + "/" + name,
                                   tables() + "/" + name);
    }
    const solver::Position four =
        testing::fromEmptyFirst({14, 13, 15, 7, 11, 12, 9, 5, 6, 0, 2, 1, 4, 8, 10, 3});
    ToolRun first = run("solve" + valuesOf(four));
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<std::string> answer = linesOf(first.out);
    ASSERT_EQ(answer.size(), 2u) << first.out;
    EXPECT_EQ(answer[0], "57 moves, optimal");
    EXPECT_EQ(answer[1].size(), 57u);
    EXPECT_TRUE(solver::replaySolves(four, answer[1]));
    // Standard error is a file: one line when the build starts, one when it ends.
    const std::string progress =
        "tessix-archive: building the solver's 4 x 4 tables once; they "
        "are kept in " +
        tables() +
        ".\n"
        "tessix-archive: built the solver's 4 x 4 tables.\n";
    EXPECT_EQ(first.err, progress);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tables()), {}), 3);

    ToolRun again = run("solve --json" + valuesOf(four));
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out.rfind("{\"size\":4,\"solvable\":true,\"length\":57,\"optimal\":true,"
                              "\"lowerBound\":57,\"moves\":\"",
                              0),
              0u);

    std::filesystem::resize_file(tables() + "/pattern4-8.tbl", 100);
    ToolRun mended = run("solve" + valuesOf(four));
    EXPECT_EQ(mended.out, first.out);
    EXPECT_EQ(mended.err,
              "tessix-archive: the stored table pattern4-8.tbl is damaged; building it again.\n" +
                  progress);
    EXPECT_EQ(run("solve" + valuesOf(four)).err, "");

    // Larger boards: a solution checked here once more, and the lower bound.
    testing::PositionSource source(77);
    for (int n : {5, 6}) {
        solver::Position position = source.next(n);
        ToolRun big = run("solve" + valuesOf(position));
        EXPECT_EQ(big.status, 0);
        EXPECT_EQ(big.err, "");
        answer = linesOf(big.out);
        ASSERT_EQ(answer.size(), 2u) << big.out;
        int found = 0, bound = 0;
        ASSERT_EQ(std::sscanf(answer[0].c_str(), "%d moves, at least %d", &found, &bound), 2)
            << answer[0];
        EXPECT_EQ(answer[0], std::to_string(found) + " moves, at least " + std::to_string(bound));
        EXPECT_EQ(static_cast<std::size_t>(found), answer[1].size());
        EXPECT_LT(bound, found);
        EXPECT_TRUE(solver::replaySolves(position, answer[1]));
    }

    // show: the par under each puzzle, the same as solve gives.
    ASSERT_EQ(run("create").status, 0);
    ToolRun shown = run("show");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    int pars = 0;
    for (const std::string& text : linesOf(shown.out)) {
        if (text.rfind("    Par: ", 0) != 0) continue;
        ++pars;
        int found = 0, bound = 0;
        bool bounded =
            std::sscanf(text.c_str(), "    Par: found %d, at least %d", &found, &bound) == 2;
        bool optimal = std::sscanf(text.c_str(), "    Par: %d moves", &found) == 1;
        EXPECT_TRUE(text == "    Par: " + std::to_string(found) + " moves, optimal" ||
                    (bounded && text == "    Par: found " + std::to_string(found) + ", at least " +
                                            std::to_string(bound)))
            << text;
        EXPECT_TRUE(bounded || optimal);
    }
    EXPECT_EQ(pars, 6) << shown.out;
    std::string image = slurp(work.path() + "/ARCHIVE.TSX");
    solver::Position stored{4, {}};
    for (int k = 0; k < 16; ++k) stored.cells.push_back(static_cast<std::uint8_t>(image[k] - 128));
    ToolRun solved = run("solve" + valuesOf(stored));
    std::string length = solved.out.substr(0, solved.out.find(' '));
    EXPECT_NE(shown.out.find("    Par: " + length + " moves, optimal\n"), std::string::npos)
        << shown.out;
}

}  // namespace
}  // namespace tessix
