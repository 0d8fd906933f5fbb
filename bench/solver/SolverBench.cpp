// The solver's figures: building the 4 x 4 tables, their size, the time and the nodes of optimal
// 4 x 4 solutions, and the length and time of the 5 x 5 and 6 x 6 solutions against their lower
// bounds. Positions come from a seeded generator of the bench's own, uniform among the solvable.
//
//   tessix-solver-bench [--folder DIR] [--count N] [--big N] [--partition NAME] [--no-reflection]
//                       [--threads N] [--reuse] [--no-farthest]
//   tessix-solver-bench --five-only [--folder DIR] [--big N] [--five-weights W,W,.../W,...]
//                       [--five-budget NODES] [--partition 6666] [--shallow N [--walk M]]
//
// --folder keeps the tables in DIR (and times loading them); with --reuse, tables already kept
// there are taken instead of being built and timed again; NAME is 771 (the solver's groups),
// 663, 663-rows or 555, to compare groupings. The random positions are solved on one core; the
// two positions farthest from HOME once more with N threads (0, the default: all the machine
// runs at once) beside one, unless --no-farthest; the tables are built with N threads too.
// --five-only measures the 5 x 5 pattern tables and the weighted search on N random 5 x 5
// and 6 x 6 positions instead, as solve and show answer them, with the schedules of weights
// given (in hundredths, heaviest first; schedules apart by slashes) and the node budget of
// each; 6666 takes the 5 x 5 groups of six tiles instead of five. --shallow first solves N
// boards made by random walks of M moves (60 by default) and proves their optimum by an
// unweighted search.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/DirectoryFiles.h"
#include "solver/FifteenSolver.h"
#include "solver/FiveSolver.h"
#include "solver/LowerBound.h"
#include "solver/Moves.h"
#include "solver/PackedTable.h"
#include "solver/Reduction.h"
#include "solver/Replay.h"
#include "solver/Solver.h"
#include "solver/TableFile.h"
#include "solver/Threads.h"

using namespace tessix;
using namespace tessix::solver;

namespace {

using Steady = std::chrono::steady_clock;

// Taken from the steady clock, so a change of the system's time during a long run cannot bend a
// figure. The result is in seconds with fractions.
double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

// splitmix64, so that the positions are the same on every machine and library.
class BenchRandom {
public:
    // The seed alone fixes the whole sequence. Each series of positions below makes its own
    // generator, so changing the length of one series leaves the boards of the others as they
    // were.
    explicit BenchRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state itself only steps by an odd constant, so it takes all 2^64 values before it
        // repeats. The shifts and multiplications work on the copy z and never flow back into the
        // state.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // Uniform in 0 .. bound - 1.
    std::uint64_t below(std::uint64_t bound) {
        // The largest multiple of bound that UINT64_MAX - UINT64_MAX % bound gives; values from
        // there up are drawn again, or the small remainders would come slightly too often. For
        // bound 10, UINT64_MAX ends in 5, so the six highest values are refused. bound must not be
        // 0.
        std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        for (;;) {
            std::uint64_t value = next();
            if (value < limit) return value % bound;
        }
    }

private:
    // The plain counter before mixing. Every call of next() moves it on, the refused draws of
    // below() included.
    std::uint64_t state_;
};

// A uniform permutation; when it cannot reach HOME, the first two tiles change places, which
// pairs the unsolvable half one to one with the solvable half.
Position randomPosition(int n, BenchRandom& random) {
    Position position = homePosition(n);
    // A Fisher-Yates shuffle from the last cell down: cell k changes places with one of the cells
    // 0 .. k, itself included. For 4 x 4, k runs from 15 to 1. The empty cell (0) is shuffled like
    // a tile.
    for (std::size_t k = position.cells.size() - 1; k > 0; --k) {
        std::swap(position.cells[k], position.cells[random.below(k + 1)]);
    }
    // Exchanging two tiles while the empty cell stays put flips the parity of the arrangement,
    // which turns an unsolvable board into a solvable one. Moving the empty cell here instead
    // would break that pairing.
    if (!checkPosition(position).solvable()) {
        // a and b become the first two cells that hold tiles. With the empty cell at 0 they are 1
        // and 2, with it at 1 they are 0 and 2, and otherwise 0 and 1.
        std::size_t a = position.cells[0] == 0 ? 1 : 0;
        std::size_t b = position.cells[a + 1] == 0 ? a + 2 : a + 1;
        std::swap(position.cells[a], position.cells[b]);
    }
    return position;
}

// Overrides nothing, so objects of it can be made only while TableObserver has no pure virtual
// method.
class Quiet : public TableObserver {};

// In each grouping written out here the tiles 1 to 15 stand in exactly one group. The groups must
// not overlap if their distances are to be added up to a lower bound, since a move of a shared
// tile would count twice. Any other name, 771 among them, gives the standard groups.
std::vector<Pattern> partitionNamed(const std::string& name) {
    if (name == "663") {
        return {{4, {1, 5, 6, 9, 10, 13}}, {4, {7, 8, 11, 12, 14, 15}}, {4, {2, 3, 4}}};
    }
    if (name == "663-rows") {
        return {{4, {1, 2, 3, 5, 6, 7}}, {4, {9, 10, 11, 13, 14, 15}}, {4, {4, 8, 12}}};
    }
    if (name == "555") {
        return {{4, {1, 2, 3, 5, 6}}, {4, {4, 7, 8, 11, 12}}, {4, {9, 10, 13, 14, 15}}};
    }
    return standardPartition();
}

}  // namespace

// Reads the options, then takes one of two ways: --five-only measures the big boards with Solver
// and returns, otherwise the 4 x 4 tables are obtained, stored, searched with, and at last used
// for the reduction of the big boards. The exit code is 2 for a bad argument and 1 for a table
// that does not pack or a solution that fails its check.
int main(int argc, char** argv) {
    std::string folderName, partitionName = "771";
    int count = 100, big = 20, threads = 0;
    bool reflection = true, reuse = false, farthest = true;
    // Starts from the solver's own schedules, so a run without --five-weights follows them when
    // they change. The node budget below is a number of the bench and does not.
    std::vector<std::vector<int>> fiveSchedules = SolverEffort{}.fiveSchedules;
    std::uint64_t fiveBudget = 50'000'000;
    bool fiveOnly = false;
    std::size_t sixWidth = 0;
    std::vector<int> sizes = {5, 6};
    int shallow = 0, walkLength = 60;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        // Options with a value need k + 1 < argc: given last, without a value, they match no
        // branch and end as an unknown argument. The ++k steps over the value, so it is never read
        // as an option itself.
        if (arg == "--folder" && k + 1 < argc) {
            folderName = argv[++k];
        } else if (arg == "--count" && k + 1 < argc) {
            count = std::atoi(argv[++k]);
        } else if (arg == "--big" && k + 1 < argc) {
            big = std::atoi(argv[++k]);
        } else if (arg == "--partition" && k + 1 < argc) {
            partitionName = argv[++k];
        } else if (arg == "--threads" && k + 1 < argc) {
            threads = std::atoi(argv[++k]);
        } else if (arg == "--five-weights" && k + 1 < argc) {
            // Schedules apart by slashes, the weights of one by commas: 180,140/200,150.
            fiveSchedules = {{}};
            // For 180,140/200,150: 180 goes into the first schedule, 140 too, the slash after it
            // opens a second one, and 200 and 150 go there, giving {{180, 140}, {200, 150}}.
            for (const char* at = argv[++k]; *at != 0;) {
                char* end = nullptr;
                fiveSchedules.back().push_back(static_cast<int>(std::strtol(at, &end, 10)));
                if (*end == '/') fiveSchedules.emplace_back();
                // Steps over one separator, but stays on the closing zero, which ends the loop;
                // going past it would read beyond the argument.
                at = *end == 0 ? end : end + 1;
            }
        } else if (arg == "--five-budget" && k + 1 < argc) {
            fiveBudget = std::strtoull(argv[++k], nullptr, 10);
        } else if (arg == "--six-width" && k + 1 < argc) {
            sixWidth = std::strtoull(argv[++k], nullptr, 10);
        } else if (arg == "--sizes" && k + 1 < argc) {
            sizes.clear();
            for (const char* at = argv[++k]; *at != 0; ++at) {
                // Picks out the digits 5 and 6 in the order given and passes over everything else,
                // so 5,6 and 56 mean the same and 65 measures 6 x 6 first.
                if (*at >= '5' && *at <= '6') sizes.push_back(*at - '0');
            }
        } else if (arg == "--shallow" && k + 1 < argc) {
            shallow = std::atoi(argv[++k]);
        } else if (arg == "--walk" && k + 1 < argc) {
            walkLength = std::atoi(argv[++k]);
        } else if (arg == "--five-only") {
            fiveOnly = true;
        } else if (arg == "--no-farthest") {
            farthest = false;
        } else if (arg == "--reuse") {
            reuse = true;
        } else if (arg == "--no-reflection") {
            reflection = false;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[k]);
            return 2;
        }
    }

    if (fiveOnly) {
        // Without --folder the tables are looked for in the current folder. folder and quiet are
        // declared before the solver that is given them, so they outlive it.
        DirectoryFiles folder(folderName.empty() ? "." : folderName);
        Quiet quiet;
        Steady::time_point start = Steady::now();
        // In this mode --partition chooses among the 5 x 5 groups only; any name but 6666 gives
        // the groups of five.
        const std::vector<Pattern> groups =
            partitionName == "6666" ? fiveSixPartition() : fivePartition();
        FifteenTables fiveTables = FifteenTables::obtain(groups, &folder, quiet);
        std::printf("5 x 5 tables: %.1f MB, obtained in %.2f s\n",
                    static_cast<double>(fiveTables.totalBytes()) / 1e6, secondsSince(start));
        // The 4 x 4 solver that the reduction needs for its comparison lengths. It takes the
        // standard groups with the reflected lookup, whatever --partition and --no-reflection say.
        FifteenTables four = FifteenTables::obtain(standardPartition(), &folder, quiet);
        FifteenSolver fifteen(four, true, threads);
        // The solver as solve and show use it, with the weights and the budget given.
        Solver solver(&folder, quiet, {fiveBudget, fiveSchedules, groups, sixWidth});
        // Boards made by random walks of the board model, shallow enough for an unweighted
        // search to prove the optimum, against which the solver's answer is measured.
        if (shallow > 0) {
            // A weight of 100 hundredths is 1, so the estimate is not inflated and a finished
            // search can prove its length shortest. The limit of 4,000 million nodes keeps a hard
            // board from running on without end; such a board then counts as not proven.
            FiveSolver exact(fiveTables, {{100}}, 4'000'000'000u, 1);
            BenchRandom walkRandom(20261226);
            double foundSum = 0, optimumSum = 0, boundSum = 0;
            int proven = 0;
            for (int k = 0; k < shallow; ++k) {
                // Walking from HOME by legal moves makes the board solvable without a check, and
                // the walk taken backwards solves it, so the optimum is at most walkLength.
                Position position = homePosition(5);
                std::string walk;
                while (static_cast<int>(walk.size()) < walkLength) {
                    const char letter = moveLetter[walkRandom.below(4)];
                    // A letter that would undo the one before is drawn again, or the walk would
                    // keep stepping back and end much closer to HOME than its length suggests.
                    if (!walk.empty() &&
                        moveOfLetter(walk.back()) ==
                            inverseMove[static_cast<std::size_t>(moveOfLetter(letter))]) {
                        continue;
                    }
                    // The move is tried on a copy, so a refused letter leaves position and walk
                    // untouched and only moves really made count towards walkLength.
                    Position next = position;
                    if (!applyMoves(next, std::string(1, letter))) continue;
                    position = std::move(next);
                    walk += letter;
                }
                Steady::time_point t = Steady::now();
                Solution found = solver.solve(position);
                const double seconds = secondsSince(t);
                t = Steady::now();
                FiveSearch optimum = exact.solve(position);
                const double exactSeconds = secondsSince(t);
                // Proven takes both: the search's own word that it finished, and a replay that
                // ends at HOME.
                const bool done = optimum.optimal && replaySolves(position, optimum.moves);
                std::printf(
                    "  walk of %d, %2d: found %3d (bound %3d, %.2f s), optimum %s%zu "
                    "(%.1f s, %.0f million nodes)\n",
                    walkLength, k + 1, found.length(), found.lowerBound, seconds,
                    done ? "" : "not proven, at most ", optimum.moves.size(), exactSeconds,
                    static_cast<double>(optimum.nodes) / 1e6);
                // Sent out at once, because the next search may take long and output to a file or
                // pipe would otherwise wait in the buffer.
                std::fflush(stdout);
                // Unproven boards stay out of all three sums, so the averages compare found,
                // optimum and bound over the same boards.
                if (!done) continue;
                ++proven;
                foundSum += found.length();
                optimumSum += static_cast<double>(optimum.moves.size());
                boundSum += found.lowerBound;
            }
            // Also keeps the averages from dividing by zero. The percentages come from the sums:
            // found 42 against optimum 40 prints 5.0 % above, and a bound of 36 prints 90.0 % of
            // it.
            if (proven > 0) {
                std::printf(
                    "%d of %d walks proven: found %.1f, optimum %.1f (%.1f %% above), "
                    "bound %.1f (%.1f %% of it)\n",
                    proven, shallow, foundSum / proven, optimumSum / proven,
                    100 * (foundSum / optimumSum - 1), boundSum / proven,
                    100 * boundSum / optimumSum);
            }
        }
        for (int n : sizes) {
            // Seeded by the size, so the boards of one size do not depend on which other sizes run
            // or in what order.
            BenchRandom bigRandom(20261225 + static_cast<std::uint64_t>(n - 5));
            double timeSum = 0, worst = 0, ratioSum = 0;
            long foundSum = 0, reducedSum = 0, boundSum = 0, lcSum = 0;
            std::uint64_t nodeSum = 0;
            for (int k = 0; k < big; ++k) {
                Position position = randomPosition(n, bigRandom);
                // Worked out before the clock starts, so the time below is that of Solver alone.
                const std::size_t reduced = solveByReduction(position, fifteen).moves.size();
                Steady::time_point t = Steady::now();
                Solution found = solver.solve(position);
                double seconds = secondsSince(t);
                const int lc = manhattanWithConflicts(position);
                std::printf(
                    "  %d x %d, %2d: reduction %3zu, found %3d, bound %3d (Manhattan and "
                    "conflicts %3d), %.2f s, %.1f million nodes\n",
                    n, n, k + 1, reduced, found.length(), found.lowerBound, lc, seconds,
                    static_cast<double>(found.nodes) / 1e6);
                std::fflush(stdout);
                timeSum += seconds;
                worst = std::max(worst, seconds);
                foundSum += found.length();
                reducedSum += static_cast<long>(reduced);
                boundSum += found.lowerBound;
                lcSum += lc;
                // Summed board by board, so the printed figure is the mean of the ratios, in which
                // a long solution weighs no more than a short one.
                ratioSum += static_cast<double>(found.length()) / found.lowerBound;
                nodeSum += found.nodes;
            }
            std::printf(
                "%d random %d x %d: found %.1f (reduction alone %.1f), bound %.1f "
                "(Manhattan and conflicts %.1f), found / bound %.2f; time mean %.2f s, "
                "slowest %.2f s; %.1f million nodes\n",
                big, n, n, static_cast<double>(foundSum) / big,
                static_cast<double>(reducedSum) / big, static_cast<double>(boundSum) / big,
                static_cast<double>(lcSum) / big, ratioSum / big, timeSum / big, worst,
                static_cast<double>(nodeSum) / big / 1e6);
        }
        return 0;
    }

    std::vector<Pattern> partition = partitionNamed(partitionName);
    std::printf("4 x 4 tables, groups %s%s\n", partitionName.c_str(),
                reflection ? " with the reflected lookup" : "");
    // tables[g] belongs to partition[g] throughout: the file names, the encoding and the solver's
    // tables below pair them by index, so both must keep the same order.
    std::vector<PackedTable> tables;
    std::size_t memory = 0, disk = 0;
    double buildTotal = 0;
    if (reuse && !folderName.empty()) {
        DirectoryFiles folder(folderName);
        Quiet quiet;
        // The tables are put into the bench's own vector, since the FifteenTables returned here is
        // gone at the end of the statement.
        tables = FifteenTables::obtain(partition, &folder, quiet).tables();
        for (std::size_t g = 0; g < tables.size(); ++g) {
            memory += tables[g].bytes().size();
            disk += encodeTableFile(partition[g], tables[g]).size();
        }
        std::printf("  taken from %s\n", folderName.c_str());
    }
    for (const Pattern& pattern : partition) {
        // True at the first pass when --reuse has filled the vector, so nothing is built and the
        // build time stays 0. In a fresh run the vector reaches this size only after the last
        // group.
        if (tables.size() == partition.size()) break;
        Steady::time_point start = Steady::now();
        // The time covers building and packing together. A negative --threads is raised to 0
        // first, as the conversion to unsigned would turn -1 into a huge number of threads.
        std::optional<PackedTable> packed = PackedTable::pack(
            pattern, buildPatternTable(pattern, {}, static_cast<unsigned>(std::max(threads, 0))));
        double seconds = secondsSince(start);
        if (!packed) {
            std::fprintf(stderr, "the table of %s does not pack\n", tableFileName(pattern).c_str());
            return 1;
        }
        // packed is empty of its table after the move, so the lines below read tables.back()
        // instead.
        tables.push_back(std::move(*packed));
        buildTotal += seconds;
        memory += tables.back().bytes().size();
        disk += encodeTableFile(pattern, tables.back()).size();
        std::printf("  %-34s %9zu entries, built in %.2f s\n", tableFileName(pattern).c_str(),
                    tables.back().entries(), seconds);
    }
    std::printf("  all tables: %s %.2f s, %.1f MB in memory, %.1f MB on disk\n",
                reuse ? "built (those missing) in" : "built in", buildTotal,
                static_cast<double>(memory) / 1e6, static_cast<double>(disk) / 1e6);
    if (!folderName.empty()) {
        std::filesystem::create_directories(folderName);
        DirectoryFiles folder(folderName);
        for (std::size_t g = 0; g < partition.size(); ++g) {
            folder.replace(tableFileName(partition[g]), encodeTableFile(partition[g], tables[g]));
        }
        // Started after the writing, so only the way back in is timed. Files just written are
        // often still in the system's memory, so this may be faster than a first start from the
        // disk.
        Steady::time_point start = Steady::now();
        Quiet quiet;
        FifteenTables loaded = FifteenTables::obtain(partition, &folder, quiet);
        std::printf("  loading and checking them from %s: %.3f s\n", folderName.c_str(),
                    secondsSince(start));
    }

    // The searches use the tables held in memory, not the ones just loaded, so they run the same
    // with or without --folder.
    FifteenTables fifteenTables(partition, tables);
    FifteenSolver solver(fifteenTables, reflection, 1);
    BenchRandom random(20261220);
    std::uint64_t nodes = 0;
    double total = 0, slowest = 0;
    int lengthSum = 0, longest = 0;
    double boundRatioSum = 0;
    for (int k = 0; k < count; ++k) {
        Position position = randomPosition(4, random);
        Steady::time_point start = Steady::now();
        SearchResult result = solver.solve(position);
        double seconds = secondsSince(start);
        // Checked outside the timed part. One wrong solution ends the run, as the figures would
        // then mean nothing.
        if (!replaySolves(position, result.moves)) {
            std::fprintf(stderr, "position %d: the solution does not replay\n", k + 1);
            return 1;
        }
        total += seconds;
        slowest = std::max(slowest, seconds);
        nodes += result.nodes;
        lengthSum += static_cast<int>(result.moves.size());
        // Manhattan distance with conflicts never exceeds the true length, so each ratio is at
        // least 1: 53 moves over a bound of 41 add 1.29.
        boundRatioSum +=
            static_cast<double>(result.moves.size()) / manhattanWithConflicts(position);
        longest = std::max(longest, static_cast<int>(result.moves.size()));
    }
    std::printf(
        "%d random 4 x 4 positions, optimal, one core: %.2f s in all (slowest %.3f s), "
        "%.1f million nodes (%.1f million a second), mean length %.2f, longest %d; optimal / "
        "Manhattan-and-conflicts bound %.2f on average\n",
        count, total, slowest, static_cast<double>(nodes) / 1e6,
        static_cast<double>(nodes) / 1e6 / total, static_cast<double>(lengthSum) / count, longest,
        boundRatioSum / count);

    // Two of the positions farthest from HOME (80 moves), known from searches of the whole space.
    const std::vector<std::uint8_t> farthestPositions[] = {
        {0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 2, 5, 4, 8, 6, 1},
        {0, 12, 10, 13, 15, 11, 14, 9, 3, 7, 2, 5, 4, 8, 6, 1},
    };
    // Made even with --no-farthest, because the reduction of the big boards below uses it too.
    FifteenSolver shared(fifteenTables, reflection, threads);
    for (const auto& cells : farthestPositions) {
        if (!farthest) break;
        const Position position{4, cells};
        std::string sharedMoves;
        // The order matters: the first pass stores its moves and the second is compared with them.
        // The very same moves are asked for, not just the same length, although a position may
        // have several shortest solutions.
        for (const FifteenSolver* which : {&shared, &solver}) {
            Steady::time_point start = Steady::now();
            SearchResult result = which->solve(position);
            double seconds = secondsSince(start);
            if (!replaySolves(position, result.moves)) {
                std::fprintf(stderr, "a farthest position: the solution does not replay\n");
                return 1;
            }
            if (which == &shared) {
                sharedMoves = result.moves;
            } else if (result.moves != sharedMoves) {
                std::fprintf(stderr, "a farthest position: threads and one thread disagree\n");
                return 1;
            }
            // A thread count of 0 is shown as the number the machine really runs, so that printed
            // results can be compared between machines.
            const std::string label =
                which == &solver
                    ? "one thread"
                    : std::to_string(threads > 0 ? threads : static_cast<int>(machineThreads())) +
                          " threads";
            std::printf("a farthest position, %s: %zu moves in %.2f s, %.1f million nodes\n",
                        label.c_str(), result.moves.size(), seconds,
                        static_cast<double>(result.nodes) / 1e6);
        }
    }

    for (int n : {5, 6}) {
        if (big <= 0) break;
        // Gives the same seeds as --five-only, 20261225 for 5 x 5 and 20261226 for 6 x 6, so both
        // modes measure the same boards and their lengths can be set side by side. Change both or
        // neither.
        BenchRandom bigRandom(20261220 + static_cast<std::uint64_t>(n));
        double timeSum = 0, worst = 0, ratioSum = 0;
        int foundSum = 0, boundSum = 0;
        for (int k = 0; k < big; ++k) {
            Position position = randomPosition(n, bigRandom);
            Steady::time_point start = Steady::now();
            ReductionResult result = solveByReduction(position, shared);
            double seconds = secondsSince(start);
            if (!replaySolves(position, result.moves)) {
                std::fprintf(stderr, "%d x %d position %d: the solution does not replay\n", n, n,
                             k + 1);
                return 1;
            }
            int bound = manhattanWithConflicts(position);
            timeSum += seconds;
            worst = std::max(worst, seconds);
            foundSum += static_cast<int>(result.moves.size());
            boundSum += bound;
            // The optimum lies somewhere between the bound and the length found, so this ratio
            // overstates how far the solution is from the shortest one.
            ratioSum += static_cast<double>(result.moves.size()) / bound;
        }
        std::printf(
            "%d random %d x %d positions: mean length found %.1f, mean lower bound %.1f, "
            "found / bound %.2f on average; time mean %.3f s, slowest %.3f s\n",
            big, n, n, static_cast<double>(foundSum) / big, static_cast<double>(boundSum) / big,
            ratioSum / big, timeSum / big, worst);
    }
    return 0;
}
