// The solver's figures: building the 4 x 4 tables, their size, the time and the nodes of optimal
// 4 x 4 solutions, and the length and time of the 5 x 5 and 6 x 6 solutions against their lower
// bounds. Positions come from a seeded generator of the bench's own, uniform among the solvable.
//
//   tessix-solver-bench [--folder DIR] [--count N] [--big N] [--partition NAME] [--threads N]
//                       [--no-reflection]
//
// --folder keeps the tables in DIR (and times loading them); NAME is 663 (the solver's groups),
// 663-rows, 555 or 771, to compare groupings; --threads is the table builder's (0, the default:
// as many as the machine runs at once).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DirectoryFiles.h"
#include "solver/FifteenSolver.h"
#include "solver/LowerBound.h"
#include "solver/Reduction.h"
#include "solver/Replay.h"
#include "solver/TableFile.h"

using namespace tessix;
using namespace tessix::solver;

namespace {

using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

// splitmix64, so that the positions are the same on every machine and library.
class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // Uniform in 0 .. bound - 1.
    std::uint64_t below(std::uint64_t bound) {
        std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        for (;;) {
            std::uint64_t value = next();
            if (value < limit) return value % bound;
        }
    }

private:
    std::uint64_t state_;
};

// A uniform permutation; when it cannot reach HOME, the first two tiles change places, which
// pairs the unsolvable half one to one with the solvable half.
Position randomPosition(int n, BenchRandom& random) {
    Position position = homePosition(n);
    for (std::size_t k = position.cells.size() - 1; k > 0; --k) {
        std::swap(position.cells[k], position.cells[random.below(k + 1)]);
    }
    if (!checkPosition(position).solvable()) {
        std::size_t a = position.cells[0] == 0 ? 1 : 0;
        std::size_t b = position.cells[a + 1] == 0 ? a + 2 : a + 1;
        std::swap(position.cells[a], position.cells[b]);
    }
    return position;
}

class Quiet : public TableObserver {};

std::vector<Pattern> partitionNamed(const std::string& name) {
    if (name == "663-rows") {
        return {{4, {1, 2, 3, 5, 6, 7}}, {4, {9, 10, 11, 13, 14, 15}}, {4, {4, 8, 12}}};
    }
    if (name == "771") {
        return {{4, {1, 2, 3, 4, 5, 6, 7}}, {4, {9, 10, 11, 12, 13, 14, 15}}, {4, {8}}};
    }
    if (name == "555") {
        return {{4, {1, 2, 3, 5, 6}}, {4, {4, 7, 8, 11, 12}}, {4, {9, 10, 13, 14, 15}}};
    }
    return standardPartition();
}

}  // namespace

int main(int argc, char** argv) {
    std::string folderName, partitionName = "663";
    int count = 100, big = 20;
    unsigned threads = 0;
    bool reflection = true;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        if (arg == "--folder" && k + 1 < argc) {
            folderName = argv[++k];
        } else if (arg == "--count" && k + 1 < argc) {
            count = std::atoi(argv[++k]);
        } else if (arg == "--big" && k + 1 < argc) {
            big = std::atoi(argv[++k]);
        } else if (arg == "--partition" && k + 1 < argc) {
            partitionName = argv[++k];
        } else if (arg == "--threads" && k + 1 < argc && std::atoi(argv[k + 1]) >= 0) {
            threads = static_cast<unsigned>(std::atoi(argv[++k]));
        } else if (arg == "--no-reflection") {
            reflection = false;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[k]);
            return 2;
        }
    }

    std::vector<Pattern> partition = partitionNamed(partitionName);
    std::printf("4 x 4 tables, groups %s%s\n", partitionName.c_str(),
                reflection ? " with the reflected lookup" : "");
    std::vector<std::vector<std::uint8_t>> tables;
    std::size_t memory = 0, disk = 0;
    double buildTotal = 0;
    for (const Pattern& pattern : partition) {
        Steady::time_point start = Steady::now();
        tables.push_back(buildPatternTable(pattern, {}, threads));
        double seconds = secondsSince(start);
        buildTotal += seconds;
        memory += tables.back().size();
        disk += encodeTableFile(pattern, tables.back()).size();
        std::printf("  %-28s %9zu entries, built in %.2f s\n", tableFileName(pattern).c_str(),
                    tables.back().size(), seconds);
    }
    std::printf("  all tables: built in %.2f s, %.1f MB in memory, %.1f MB on disk\n", buildTotal,
                static_cast<double>(memory) / 1e6, static_cast<double>(disk) / 1e6);
    if (!folderName.empty()) {
        DirectoryFiles folder(folderName);
        for (std::size_t g = 0; g < partition.size(); ++g) {
            folder.replace(tableFileName(partition[g]), encodeTableFile(partition[g], tables[g]));
        }
        Steady::time_point start = Steady::now();
        Quiet quiet;
        FifteenTables loaded = FifteenTables::obtain(partition, &folder, quiet);
        std::printf("  loading and checking them from %s: %.3f s\n", folderName.c_str(),
                    secondsSince(start));
    }

    FifteenTables fifteenTables(partition, tables);
    FifteenSolver solver(fifteenTables, reflection);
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
        if (!replaySolves(position, result.moves)) {
            std::fprintf(stderr, "position %d: the solution does not replay\n", k + 1);
            return 1;
        }
        total += seconds;
        slowest = std::max(slowest, seconds);
        nodes += result.nodes;
        lengthSum += static_cast<int>(result.moves.size());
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

    for (int n : {5, 6}) {
        if (big <= 0) break;
        BenchRandom bigRandom(20261220 + static_cast<std::uint64_t>(n));
        double timeSum = 0, worst = 0, ratioSum = 0;
        int foundSum = 0, boundSum = 0;
        for (int k = 0; k < big; ++k) {
            Position position = randomPosition(n, bigRandom);
            Steady::time_point start = Steady::now();
            ReductionResult result = solveByReduction(position, solver);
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
