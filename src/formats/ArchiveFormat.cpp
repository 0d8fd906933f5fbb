/*
 * Holds the byte rules of an archive from single fields up to the whole image. Small tests judge a
 * character, a score, an entry or a puzzle, and archiveProblems runs them over both halves and
 * turns each failure into a sentence that names its place. newArchiveImage goes the other way and
 * fills an image at the same offsets. Nothing is kept between calls: the bytes or the random
 * source come in as arguments, and the half is passed along as its base offset, 0 or 480.
 */
#include "formats/ArchiveFormat.h"

#include <algorithm>

#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"

namespace tessix {

// The casts keep the low 8 bits of each shifted value: 32767000 is 0x01F3FC18 and becomes 18 FC F3
// 01 in hex.
std::array<std::uint8_t, 4> encodeInt32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Reads four bytes, which the caller must have. The upper bytes are widened to unsigned before the
// shift, since a byte of 128 or more shifted by 24 as a plain int would reach the sign bit.
std::uint32_t decodeInt32(const std::uint8_t* bytes) {
    return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::array<std::uint8_t, topTenEntrySize> emptyTopTenEntry() {
    std::array<std::uint8_t, topTenEntrySize> entry{};
    std::copy(emptyEntryName.begin(), emptyEntryName.end(), entry.begin());
    auto score = encodeInt32(emptyEntryScore);
    std::copy(score.begin(), score.end(), entry.begin() + topTenNameLength);
    return entry;
}

bool isNameCharacter(std::uint8_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == ' ';
}

// A score of 45083 splits into 45 moves and 83 %. The smallest value that passes is 1000 and the
// largest 32767100; 45101 fails, because its last three digits exceed 100.
bool isValidScore(std::uint32_t score) {
    if (score >= 0x80000000u) return false;
    std::uint32_t moves = score / 1000;
    return moves >= 1 && moves <= maxScoreMoves && score % 1000 <= maxEfficiency;
}

// The name is tested first, so an entry with both a bad name and a bad score is reported for its
// name alone.
EntryCheck checkTopTenEntry(const std::uint8_t* entry) {
    for (int k = 0; k < topTenNameLength; ++k) {
        if (!isNameCharacter(entry[k])) return EntryCheck::badNameCharacter;
    }
    if (!isValidScore(decodeInt32(entry + topTenNameLength))) return EntryCheck::scoreOutOfRange;
    return EntryCheck::ok;
}

// The upper limit is one more than a proper position uses: for n = 4 the byte 144, value 16,
// passes here but fails isPermutation.
bool isValidPuzzleByte(std::uint8_t byte, int n) {
    return byte >= boardStringOffset && byte <= boardStringOffset + n * n;
}

// How often each cell value 0 .. n*n occurs; the caller has range-checked the bytes.
static std::array<int, 37> valueCounts(std::string_view puzzle, int n) {
    // 37 counters hold the values 0 to 36 of the largest size, 6; a larger n would index past
    // them. A short puzzle is counted as far as it goes.
    std::array<int, 37> counts{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(n * n) && k < puzzle.size(); ++k) {
        int value = static_cast<unsigned char>(puzzle[k]) - boardStringOffset;
        if (value >= 0 && value <= n * n) ++counts[static_cast<std::size_t>(value)];
    }
    return counts;
}

bool isPermutation(std::string_view puzzle, int n) {
    if (puzzle.size() != static_cast<std::size_t>(n * n)) return false;
    auto counts = valueCounts(puzzle, n);
    // Testing the values below n*n is enough: with exactly n*n bytes, one of each leaves no room
    // for a repeat or a larger value.
    for (int value = 0; value < n * n; ++value) {
        if (counts[static_cast<std::size_t>(value)] != 1) return false;
    }
    return true;
}

// Counts the pairs of tiles in which the larger comes first, leaving out the empty cell. For n =
// 4, the tiles in order with the empty cell last give 0 + (4 - 4), even, so solvable; with 14 and
// 15 exchanged there is one inversion, the sum is odd and the answer is false.
bool isSolvable(std::string_view puzzle, int n) {
    if (!isPermutation(puzzle, n)) return false;
    int inversions = 0;
    int emptyRow = 0;
    for (int i = 0; i < n * n; ++i) {
        int a = static_cast<unsigned char>(puzzle[static_cast<std::size_t>(i)]) - boardStringOffset;
        if (a == 0) {
            emptyRow = i / n + 1;
            continue;
        }
        for (int j = i + 1; j < n * n; ++j) {
            int b =
                static_cast<unsigned char>(puzzle[static_cast<std::size_t>(j)]) - boardStringOffset;
            if (b != 0 && b < a) ++inversions;
        }
    }
    // Each vertical move of the empty cell changes the inversion count by n - 1 and its row by 1.
    int parity = n % 2 == 1 ? inversions : inversions + (n - emptyRow);
    // For an odd n a vertical move leaves the inversion parity alone, so the row is not needed;
    // for an even n it flips both terms and their sum stays even or odd. Sideways moves change
    // neither.
    return parity % 2 == 0;
}

namespace {

std::string halfName(int base) {
    return base == 0 ? "first half" : "second half (Alt+X)";
}

std::string puzzlePlace(int base, int n) {
    return halfName(base) + ", size " + std::to_string(n) + " puzzle";
}

std::string entryPlace(int base, int n, int place) {
    return halfName(base) + ", size " + std::to_string(n) + " top ten, place " +
           std::to_string(place);
}

std::string characterText(std::uint8_t ch) {
    if (ch >= 32 && ch < 127) return "'" + std::string(1, static_cast<char>(ch)) + "'";
    return "byte " + std::to_string(ch);
}

// Unprintable bytes show as '?', which keeps the eight positions of the name visible in the
// message; characterText gives the actual byte.
std::string nameText(const std::uint8_t* name) {
    std::string text = "\"";
    for (int k = 0; k < topTenNameLength; ++k) {
        text += name[k] >= 32 && name[k] < 127 ? static_cast<char>(name[k]) : '?';
    }
    return text + "\"";
}

const char* const corruptStop = " - the game stops with \"Archive is corrupt!!\"";

// Adds at most one problem per place. The entry pointer goes straight into the archive bytes, so
// the size must have been checked before.
void addEntryProblems(std::vector<std::string>& problems, const std::vector<std::uint8_t>& bytes,
                      int base, int n) {
    for (int place = 1; place <= 10; ++place) {
        const std::uint8_t* entry = bytes.data() + base + topTenEntryOffset(n, place);
        switch (checkTopTenEntry(entry)) {
            case EntryCheck::ok:
                break;
            case EntryCheck::badNameCharacter: {
                // The search needs no test for the end of the name: checkTopTenEntry has just
                // found a bad character with the same predicate.
                const std::uint8_t* bad =
                    std::find_if_not(entry, entry + topTenNameLength, isNameCharacter);
                problems.push_back(entryPlace(base, n, place) + ": name " + nameText(entry) +
                                   " holds " + characterText(*bad) +
                                   "; names may hold only A-Z, a-z, 0-9 and spaces" + corruptStop);
                break;
            }
            case EntryCheck::scoreOutOfRange: {
                std::uint32_t score = decodeInt32(entry + topTenNameLength);
                std::string detail = score >= 0x80000000u
                                         ? " is too large (2^31 or more)"
                                         : " (" + std::to_string(score / 1000) + " moves, " +
                                               std::to_string(score % 1000) + " %) is out of range";
                problems.push_back(entryPlace(base, n, place) + ": score " + std::to_string(score) +
                                   detail + "; moves must be 1 to 32767 and efficiency 0 to 100" +
                                   corruptStop);
                break;
            }
        }
    }
}

// Adds one problem for each byte out of range, with its row and column counted from 1: for n = 4,
// cell 7 is row 2, column 3.
void addPuzzleProblems(std::vector<std::string>& problems, const std::vector<std::uint8_t>& bytes,
                       int base, int n) {
    const std::uint8_t* first = bytes.data() + base + puzzleOffset(n);
    const std::string stop = " - the game stops with \"Invalid Scramble!!\" when it is played";
    bool inRange = true;
    for (int cell = 1; cell <= n * n; ++cell) {
        std::uint8_t byte = first[cell - 1];
        if (isValidPuzzleByte(byte, n)) continue;
        inRange = false;
        problems.push_back(puzzlePlace(base, n) + ": cell " + std::to_string(cell) + " (row " +
                           std::to_string((cell - 1) / n + 1) + ", column " +
                           std::to_string((cell - 1) % n + 1) + ") holds byte " +
                           std::to_string(byte) + "; cells must hold 128 to " +
                           std::to_string(boardStringOffset + n * n) + stop);
    }
    std::string puzzle(first, first + n * n);
    // The count of empty cells is reported just when all bytes are in range, so that a bad byte
    // does not bring a second message about the same puzzle.
    if (inRange && !isValidStoredBoard(puzzle, n)) {
        // The sought value is cast to char like the elements: where char is signed, byte 128 is
        // stored as -128 and would not equal the int 128.
        auto empties =
            std::count(puzzle.begin(), puzzle.end(), static_cast<char>(boardStringOffset));
        problems.push_back(puzzlePlace(base, n) + ": has " + std::to_string(empties) +
                           " empty cells (byte 128) instead of one" + stop);
    }
}

std::string valueList(const std::vector<int>& values) {
    std::string text;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) text += ", ";
        text += std::to_string(values[k]);
    }
    return text;
}

// Describes puzzles that can be played but are no proper position. With 5 twice and 9 absent in a
// size 4 puzzle, the detail reads "repeated or too large: 5; missing: 9". Solvability is judged
// just for permutations, as the parity means nothing otherwise.
void addPositionProblems(std::vector<std::string>& problems, std::string_view puzzle, int base,
                         int n) {
    if (!isValidStoredBoard(puzzle, n)) return;  // already reported as a stop
    if (!isPermutation(puzzle, n)) {
        auto counts = valueCounts(puzzle, n);
        std::vector<int> repeated, missing;
        for (int value = 0; value <= n * n; ++value) {
            int count = counts[static_cast<std::size_t>(value)];
            // The value n*n counts as too large even when it occurs once, and it is not listed as
            // missing when absent.
            if (count > 1 || (value == n * n && count > 0)) repeated.push_back(value);
            if (count == 0 && value < n * n) missing.push_back(value);
        }
        std::string detail;
        if (!repeated.empty()) detail += "repeated or too large: " + valueList(repeated);
        if (!missing.empty()) {
            detail += (detail.empty() ? "" : "; ") + std::string("missing: ") + valueList(missing);
        }
        problems.push_back(puzzlePlace(base, n) + ": does not hold each of 0 (the empty cell) to " +
                           std::to_string(n * n - 1) + " once (" + detail +
                           ") - the game plays it as it is");
    } else if (!isSolvable(puzzle, n)) {
        problems.push_back(puzzlePlace(base, n) +
                           ": cannot be solved (no sequence of moves brings it HOME) - the game "
                           "plays it, but nobody can finish it");
    }
}

}  // namespace

std::vector<std::string> archiveProblems(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> problems;
    // A wrong length ends the report here, because the offsets used below would run past the end
    // of a shorter file.
    if (bytes.size() != static_cast<std::size_t>(archiveSize)) {
        problems.push_back("the file is " + std::to_string(bytes.size()) +
                           " bytes long; an archive is exactly 960 bytes - the game stops with "
                           "\"Archive size error!!\"");
        return problems;
    }
    for (int base : {0, halfArchiveSize}) {
        for (int n : challengeSizes) {
            addPuzzleProblems(problems, bytes, base, n);
            addEntryProblems(problems, bytes, base, n);
        }
    }
    // A second pass over the same puzzles, so that all problems that stop the game come before
    // those it plays with.
    for (int base : {0, halfArchiveSize}) {
        for (int n : challengeSizes) {
            auto first = bytes.begin() + base + puzzleOffset(n);
            std::string puzzle(first, first + n * n);
            addPositionProblems(problems, puzzle, base, n);
        }
    }
    return problems;
}

int renewalBurstCount(RandomSource& random) {
    // The cast cuts off the fraction before the multiplication, so the count moves in steps of
    // 250: 0.5 gives 15 and so 8751 bursts.
    return 5000 + 250 * static_cast<int>(30.0 * random.next()) + 1;
}

static std::string newPuzzle(int n, RandomSource& random) {
    Board board = solvedBoard(n);
    std::string solved = boardToString(board);
    // Starting equal to the solved text makes the loop run at least once. If the walk does end at
    // home, the next round goes on from there with a fresh burst count.
    std::string puzzle = solved;
    // A walk this long hardly ever comes home, but a challenge that starts solved scores nothing.
    while (puzzle == solved) {
        for (int bursts = renewalBurstCount(random); bursts > 0; --bursts) {
            scrambleBurst(board, random);
        }
        puzzle = boardToString(board);
    }
    return puzzle;
}

// In each half the puzzles start at 0, 40 and 80, the counters at 36, 76 and 116, and the tables
// at 120, 240 and 360. The last entry ends at 468 + 12 = 480, where the half ends. The random
// source is drawn on in loop order, so changing that order changes the image a given sequence
// yields.
std::vector<std::uint8_t> newArchiveImage(RandomSource& random) {
    std::vector<std::uint8_t> image(archiveSize, 0);
    const auto empty = emptyTopTenEntry();
    for (int base : {0, halfArchiveSize}) {
        for (int n : challengeSizes) {
            std::string puzzle = newPuzzle(n, random);
            std::copy(puzzle.begin(), puzzle.end(), image.begin() + base + puzzleOffset(n));
            auto counter = encodeInt32(0);
            std::copy(counter.begin(), counter.end(),
                      image.begin() + base + renewalCounterOffset(n));
            for (int place = 1; place <= 10; ++place) {
                std::copy(empty.begin(), empty.end(),
                          image.begin() + base + topTenEntryOffset(n, place));
            }
        }
    }
    return image;
}

}  // namespace tessix
