/*
 * Solves boards given on the command line and finds pars for stored puzzles, both through one
 * solver setup. `solveCommand` turns words into cell values, takes the board size from their
 * count, solves, and prints text or one JSON object. `ParFinder` takes puzzles as stored bytes,
 * each `boardStringOffset` above its cell value. Its `par` first rejects boards that cannot be
 * solved, then takes a kept par or searches for one and keeps it for the next time. The progress
 * line is shared between the solver, which reports table builds to it, and the par search, which
 * announces itself there.
 */
#include "SolveCommand.h"

#include <unistd.h>

#include <limits>
#include <ostream>

#include "ArchiveTool.h"
#include "ProgressLine.h"
#include "platform/Environment.h"
#include "platform/TerminalWidth.h"
#include "platform/files/CacheFolder.h"
#include "platform/files/DirectoryFiles.h"
#include "puzzle/Scramble.h"
#include "solver/Solver.h"

namespace tessix::archivetool {

namespace {

using solver::Position;
using solver::Solution;

// TESSIX_SOLVER_NODES, where set, is the budget of the 5 x 5 search a board and with it the width
// of the 6 x 6 beam search: less on a slow machine, 0 for the reduction's solution alone.
Setting<std::uint64_t> nodesSetting() {
    return numberSetting("TESSIX_SOLVER_NODES", 0, std::numeric_limits<std::uint64_t>::max(),
                         "a whole number of nodes in digits alone, such as 50000000, or 0 for "
                         "the reduction's solution alone");
}

// A setting that yields no value leaves the default effort in place without a word here;
// `solverSettingProblem` is where its problem text can be had.
solver::SolverEffort effortFromEnvironment() {
    solver::SolverEffort effort;
    if (auto nodes = nodesSetting().value) effort.fiveNodes = *nodes;
    return effort;
}

// The solver with the tables in the user's cache folder, or in memory only when there is none.
struct SolverSetup {
    // Members are initialised in the order they are declared, not in the order of this list.
    // `folder` must come first, since the files and the progress line take its path, and `solver`
    // last, since it is given the address of `files` and a reference to `progress`.
    explicit SolverSetup(std::ostream& err)
        : folder(tessixCacheFolder()),
          files(folder.path),
          // The tool's messages go to standard error: the line fits the terminal there.
          progress(err, folder.path, terminalColumns(STDERR_FILENO)),
          effort(effortFromEnvironment()),
          solver(folder.path.empty() ? nullptr : &files, progress, effort) {
        if (folder.path.empty()) {
            progress.notice("the solver's tables cannot be kept (" + folder.error +
                            "), so they are built for this run only");
        }
    }
    CacheFolder folder;
    DirectoryFiles files;
    ProgressLine progress;
    solver::SolverEffort effort;
    solver::Solver solver;
};

// Gives for example "22 moves, optimal", or "80 moves, at least 70" where the search has not
// proved the length the shortest.
std::string firstLine(const Solution& solution) {
    std::string line = std::to_string(solution.length()) + " moves, ";
    if (solution.optimal) return line + "optimal";
    return line + "at least " + std::to_string(solution.lowerBound);
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') quoted += '\\';
        quoted += ch;
    }
    return quoted + "\"";
}

// The values of the words: numbers apart or joined by commas. False at anything else.
bool parseValues(const std::vector<std::string>& words, std::vector<int>& values,
                 std::string& bad) {
    for (const std::string& word : words) {
        std::size_t at = 0;
        while (at <= word.size()) {
            std::size_t comma = word.find(',', at);
            std::string token = word.substr(at, comma == std::string::npos ? comma : comma - at);
            // An empty token counts as a mistake only when a comma follows it: ",1" and "1,,2" are
            // refused, while "1,2," and an empty word pass, adding nothing for the empty end.
            if (!token.empty() || comma != std::string::npos) {
                // Three digits at most keep `stoi` within range, and since only digits pass, a
                // sign is refused too. Whether the value suits the board is checked once the size
                // is known.
                bool digits = !token.empty() && token.size() <= 3 &&
                              token.find_first_not_of("0123456789") == std::string::npos;
                if (!digits) {
                    bad = token.empty() ? word : token;
                    return false;
                }
                values.push_back(std::stoi(token));
            }
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    return true;
}

// With `json`, the object goes to `out` and the plain message still goes to `err`, so a program
// reading standard output gets the object alone.
int unsolvable(int n, const solver::PositionCheck& check, bool json, std::ostream& out,
               std::ostream& err) {
    std::string reason = solver::problemText(check, n);
    if (json) {
        out << "{\"size\":" << n << ",\"solvable\":false,\"problem\":" << jsonString(reason)
            << "}\n";
    }
    err << "tessix-archive: this board cannot be solved: " << reason << ".\n";
    return statusFailed;
}

// Only an exact square counts: 16 values give 4, while 15 or 17 give 0, which the caller takes as
// a usage mistake.
int sizeFor(std::size_t count) {
    for (int n = solver::minSolverSize; n <= solver::maxSolverSize; ++n) {
        if (static_cast<std::size_t>(n * n) == count) return n;
    }
    return 0;
}

}  // namespace

std::string solverSettingProblem() {
    return nodesSetting().problem;
}

int solveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else {
            words.push_back(arg);
        }
    }
    std::vector<int> values;
    std::string bad;
    if (!parseValues(words, values, bad)) {
        err << "tessix-archive: '" << bad << "' is not a cell value; solve takes whole numbers, "
            << "0 for the empty cell.\n";
        return statusUsage;
    }
    int n = sizeFor(values.size());
    if (n == 0) {
        err << "tessix-archive: solve takes the 9, 16, 25 or 36 values of a 3 x 3 to 6 x 6 board "
            << "in reading order, 0 for the empty cell; " << values.size()
            << (values.size() == 1 ? " was" : " were") << " given.\n";
        return statusUsage;
    }
    Position position{n, {}};
    for (int value : values) {
        // Checked before the cast to a byte, which would otherwise turn 256 into 0, the empty
        // cell. On a 4 x 4 board 16 is already too large, as its values run from 0 to 15.
        // Duplicates are not looked for here; the verdict on the board as a whole comes with the
        // solution's check.
        if (value >= n * n) {
            return unsolvable(n, {solver::Problem::valueOutOfRange, value}, json, out, err);
        }
        position.cells.push_back(static_cast<std::uint8_t>(value));
    }

    // Set up only after the input has passed, so a mistyped command ends without a notice about
    // the cache folder.
    SolverSetup setup(err);
    Solution solution;
    try {
        solution = setup.solver.solve(position);
    } catch (const std::exception& fault) {
        err << "tessix-archive: internal error: " << fault.what() << ".\n";
        return statusFault;
    }
    if (!solution.check.solvable()) return unsolvable(n, solution.check, json, out, err);
    if (json) {
        out << "{\"size\":" << n << ",\"solvable\":true,\"length\":" << solution.length()
            << ",\"optimal\":" << (solution.optimal ? "true" : "false")
            << ",\"lowerBound\":" << solution.lowerBound
            << ",\"moves\":" << jsonString(solution.moves) << "}\n";
    } else {
        out << firstLine(solution) << "\n" << solution.moves << "\n";
    }
    return statusOk;
}

// Kept behind a pointer, so the setup stays at one address for as long as the finder lives, and
// with it the files and progress line handed to the solver.
struct ParFinder::Parts {
    explicit Parts(std::ostream& err) : setup(err) {}
    SolverSetup setup;
};

ParFinder::ParFinder(std::ostream& err) : parts_(std::make_unique<Parts>(err)) {}

// Defined here, where `Parts` is complete, because `unique_ptr` needs the whole type to delete it.
ParFinder::~ParFinder() = default;

// `puzzle` must hold n * n stored bytes. A byte below the offset is refused, as the subtraction
// would wrap round to a large cell value. On nullopt `why` holds the reason; a returned solution
// may still be that of an unsolvable board, so callers must look at its `check` before using the
// length.
std::optional<Solution> ParFinder::solve(const std::uint8_t* puzzle, int n, std::string& why) {
    Position position{n, {}};
    for (int k = 0; k < n * n; ++k) {
        if (puzzle[k] < boardStringOffset) {
            why = "none, the puzzle holds bytes that are no cells";
            return std::nullopt;
        }
        position.cells.push_back(static_cast<std::uint8_t>(puzzle[k] - boardStringOffset));
    }
    try {
        return parts_->setup.solver.solve(position);
    } catch (const std::exception& fault) {
        failed_ = true;
        why = std::string("none, internal error: ") + fault.what();
        return std::nullopt;
    }
}

// A length that is merely the best found is not passed on: the caller gets nullopt for it, just as
// for a failed or unsolvable puzzle, and the reason is dropped.
std::optional<int> ParFinder::optimum(const std::uint8_t* puzzle, int n) {
    std::string why;
    auto solution = solve(puzzle, n, why);
    if (!solution || !solution->check.solvable() || !solution->optimal) return std::nullopt;
    return solution->length();
}

std::optional<solver::KeptPar> ParFinder::keptOrSearched(const Position& position,
                                                         std::string& why) {
    SolverSetup& setup = parts_->setup;
    // The key holds all that can change the answer: program and solver version, both search
    // efforts and the board. A par found with a smaller effort is therefore not taken for the
    // result of a larger one.
    const solver::ParKey key{
        std::string(TESSIX_VERSION) + "-" + std::to_string(solver::solverVersion),
        setup.effort.fiveNodes, setup.effort.beamWidth(), position};
    const bool keeping = !setup.folder.path.empty();
    if (keeping) {
        if (auto kept = solver::readKeptPar(setup.files, key)) return kept;
    }
    setup.progress.searching(position.size);
    std::vector<std::uint8_t> stored;
    // Back to stored bytes, because `solve` expects them and takes the offset off again.
    for (std::uint8_t cell : position.cells) {
        stored.push_back(static_cast<std::uint8_t>(cell + boardStringOffset));
    }
    auto found = solve(stored.data(), position.size, why);
    // Called before the result is looked at, so the line is taken away after a failed search as
    // well.
    setup.progress.searched();
    if (!found) return std::nullopt;
    if (!found->check.solvable()) {
        why = "none, the puzzle cannot be solved: " +
              solver::problemText(found->check, position.size);
        return std::nullopt;
    }
    const solver::KeptPar par{found->length(), found->lowerBound, found->optimal};
    if (keeping) {
        // A failure to keep the par does not spoil it: it is still returned, and the notice is
        // given once per finder, not for each puzzle of an archive.
        if (int error = solver::keepPar(setup.files, key, par); error != 0 && !unkeptSaid_) {
            unkeptSaid_ = true;
            setup.progress.notice("the par could not be kept in " + setup.folder.path +
                                  " (error code " + std::to_string(error) + ")");
        }
    }
    return par;
}

// The result is always text to print: a length with its standing, or "none, " and the reason.
std::string ParFinder::par(const std::uint8_t* puzzle, int n) {
    Position position{n, {}};
    for (int k = 0; k < n * n; ++k) {
        if (puzzle[k] < boardStringOffset) return "none, the puzzle holds bytes that are no cells";
        position.cells.push_back(static_cast<std::uint8_t>(puzzle[k] - boardStringOffset));
    }
    // A board that cannot be solved is told at once, without a search or a kept par.
    if (const solver::PositionCheck check = solver::checkPosition(position); !check.solvable()) {
        return "none, the puzzle cannot be solved: " + solver::problemText(check, n);
    }
    std::string why;
    auto par = keptOrSearched(position, why);
    if (!par) return why;
    if (par->optimal) return std::to_string(par->length) + " moves, optimal";
    return "found " + std::to_string(par->length) + ", at least " + std::to_string(par->lowerBound);
}

}  // namespace tessix::archivetool
