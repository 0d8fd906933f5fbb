// The byte work of saving a first place into a best file that holds 1,000 records: packing a
// solution of 10,000 moves (the longest that is saved) and making the file's new content, once
// with the record of the same puzzle in the middle of the file replaced and once added at the
// end. Reading and writing the file itself are the platform's and not counted.
//
// Usage: tessix-best-bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "puzzle/MovePacking.h"
#include "support/Median.h"

namespace {

using namespace tessix;

constexpr int size = 6;
constexpr int recordCount = 1000;

// A random walk of move letters without a neighbouring opposite pair, as the game records them.
std::string randomMoves(std::mt19937& random, std::size_t count) {
    const std::string letters = "DLRU", opposite = "URLD";
    std::string moves;
    while (moves.size() < count) {
        char next = letters[random() % 4];
        if (!moves.empty() && opposite[letters.find(moves.back())] == next) continue;
        moves += next;
    }
    return moves;
}

std::string randomPuzzle(std::mt19937& random) {
    std::string puzzle;
    for (int k = 0; k < size * size; ++k) puzzle += static_cast<char>(128 + k);
    std::shuffle(puzzle.begin(), puzzle.end(), random);
    return puzzle;
}

BestRecord record(std::mt19937& random, const std::string& puzzle, std::size_t moves) {
    BestRecord r;
    r.puzzle = puzzle;
    r.name = "BENCH   ";
    r.score = static_cast<std::uint32_t>(moves * 1000 + 87);
    r.timeStamp = makeTimeStamp(3, 15, 1994, 14, 5, 33);
    r.packedMoves = *packMoves(randomMoves(random, moves));
    return r;
}

using tessix::bench::median;

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    std::mt19937 random(1994);
    std::vector<std::string> puzzles;
    std::vector<std::uint8_t> file;
    for (int k = 0; k < recordCount; ++k) {
        puzzles.push_back(randomPuzzle(random));
        // Solutions of a few hundred moves, as most first places are.
        auto bytes = encodeBestRecord(record(random, puzzles.back(), 200 + random() % 400));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    const std::string longest = randomMoves(random, maxSavedMoves);
    const std::string middle = puzzles[recordCount / 2];
    const std::string fresh = randomPuzzle(random);

    std::vector<double> packMs, replaceMs, appendMs;
    std::size_t check = 0;
    for (int round = 0; round < rounds; ++round) {
        using clock = std::chrono::steady_clock;
        auto ms = [](clock::time_point from) {
            return std::chrono::duration<double, std::milli>(clock::now() - from).count();
        };
        auto start = clock::now();
        BestRecord r;
        r.name = "WINNER  ";
        r.score = 10000087;
        r.timeStamp = makeTimeStamp(10, 1, 2026, 9, 30, 0);
        r.packedMoves = *packMoves(longest);
        packMs.push_back(ms(start));

        r.puzzle = middle;
        start = clock::now();
        BestFileUpdate replaced = withBestRecord(file, size, r);
        replaceMs.push_back(ms(start));

        r.puzzle = fresh;
        start = clock::now();
        BestFileUpdate appended = withBestRecord(file, size, r);
        appendMs.push_back(ms(start));
        check += replaced.bytes.size() + appended.bytes.size() + (replaced.replaced ? 1 : 0);
    }
    std::printf("best file of %d records of size %d, %zu bytes; %d rounds, medians:\n", recordCount,
                size, file.size(), rounds);
    std::printf("  pack 10,000 moves                    %7.3f ms\n", median(packMs));
    std::printf("  new bytes, middle record replaced    %7.3f ms\n", median(replaceMs));
    std::printf("  new bytes, record added at the end   %7.3f ms\n", median(appendMs));
    std::printf("  a save's byte work (pack + replace)  %7.3f ms (goal under 20 ms)\n",
                median(packMs) + median(replaceMs));
    return check == 0 ? 1 : 0;
}
