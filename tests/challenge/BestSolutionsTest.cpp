// A first place saved into the size's best file at the end of a game, seen on disk: the record
// byte for byte, the other records kept, the file replaced as a whole, and failures that leave
// the old file as it was.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/Failure.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "puzzle/MovePacking.h"
#include "support/FinishedChallenge.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;
using Bytes = std::vector<std::uint8_t>;

// The game's files, with failures a test chooses for some operations on some names.
class FaultyFiles : public Files {
public:
    explicit FaultyFiles(Files& inner) : inner_(inner) {}

    ReadResult read(const std::string& name, std::size_t maxBytes) override {
        if (auto error = readErrors.find(name); error != readErrors.end()) {
            return {error->second, {}};
        }
        return inner_.read(name, maxBytes);
    }
    void removeStaleTemporaries(const std::string& name) override {
        inner_.removeStaleTemporaries(name);
    }
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
        if (auto error = replaceErrors.find(name); error != replaceErrors.end()) {
            return error->second;
        }
        return inner_.replace(name, bytes);
    }
    LockResult lock(const std::string& name) override { return inner_.lock(name); }
    int remove(const std::string& name) override { return inner_.remove(name); }
    int rename(const std::string& from, const std::string& to) override {
        return inner_.rename(from, to);
    }
    bool exists(const std::string& name) override { return inner_.exists(name); }

    std::map<std::string, int> readErrors, replaceErrors;

private:
    Files& inner_;
};

std::string puzzleOf(int n, int shift) {
    std::string puzzle;
    for (int k = 0; k < n * n; ++k) puzzle += static_cast<char>(128 + (k + shift) % (n * n));
    return puzzle;
}

Bytes recordBytes(std::uint8_t mark, const std::string& puzzle, const std::string& name,
                  std::uint32_t score, const Bytes& stamp, const std::string& packed) {
    // Reserved at once: GCC 12 at -O3 warns falsely of the first insert's copy otherwise.
    Bytes out;
    out.reserve(1 + puzzle.size() + name.size() + 4 + stamp.size() + packed.size() + 2);
    out.push_back(mark);
    out.insert(out.end(), puzzle.begin(), puzzle.end());
    out.insert(out.end(), name.begin(), name.end());
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(score >> (8 * k)));
    out.insert(out.end(), stamp.begin(), stamp.end());
    out.insert(out.end(), packed.begin(), packed.end());
    out.push_back(13);
    out.push_back(10);
    return out;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An archive on disk whose puzzle of size n is puzzleOf(n, 3).
Bytes archiveWithPuzzle(int n) {
    Bytes bytes = testing::freshArchiveBytes();
    const std::string puzzle = puzzleOf(n, 3);
    std::copy(puzzle.begin(), puzzle.end(), bytes.begin() + puzzleOffset(n));
    return bytes;
}

// A game of size n that ends in a first place: with 11 moves at 85 %, the score 11085.
struct BestFixture {
    explicit BestFixture(int n = 5, std::string moves = "UURRDDLLUUR", int efficiency = 85) {
        h.writeFile("ARCHIVE.TSX", archiveWithPuzzle(n));
        game.emplace(h, files, n, std::move(moves), efficiency);
    }

    // The stamp of the virtual clock as the name is confirmed, 3 to 4 s after the game ends:
    // 15 March 1994, 14:05:33.
    Bytes stamp() const {
        auto bytes = encodeTimeStamp(3151994140533.0);
        return {bytes.begin(), bytes.end()};
    }

    void save(const std::string& name = "ALICE") { game->finish(name); }

    bool exists(const std::string& name) { return h.game.os.files.exists(name); }

    // The name in first place of the size's table in ARCHIVE.TSX.
    std::string firstInArchive(int n) {
        const Bytes archive = h.readFile("ARCHIVE.TSX");
        const auto entry = archive.begin() + topTenEntryOffset(n, 1);
        return {entry, entry + topTenNameLength};
    }

    GameHarness h{14 * 3600.0 + 5 * 60 + 30};
    FaultyFiles files{h.game.os.files};
    std::optional<testing::FinishedChallenge> game;
};

// Test names from the cases' own.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

const std::string packedExample = {static_cast<char>(187), static_cast<char>(187),
                                   static_cast<char>(205), 'L', 'L'};

TEST(FirstPlaceBest, FirstSaveMakesAFileOfOneRecord) {
    BestFixture f;
    f.h.writeFile("ARC5BEST.NEW",
                  {'l', 'e', 'f', 't', ' ', 'b', 'y', ' ', 'a', ' ', 'c', 'r', 'a', 's', 'h'});
    f.save();
    EXPECT_EQ(f.h.readFile("ARC5BEST.TSX"),
              recordBytes('_', puzzleOf(5, 3), "ALICE   ", 11085, f.stamp(), packedExample));
    EXPECT_EQ(f.h.readFile("ARC5BEST.TSX").size(), 1u + 25 + 8 + 4 + 8 + 5 + 2);
    EXPECT_FALSE(f.exists("ARC5BEST.NEW"));
    EXPECT_FALSE(f.exists("ARC4BEST.TSX"));
    EXPECT_FALSE(f.exists("ARC6BEST.TSX"));
}

TEST(FirstPlaceBest, ReplacesTheRecordOfThePuzzleInPlaceAndKeepsTheOthers) {
    BestFixture f(5, "UURRDDLLUUR", 90);
    const Bytes stamp(8, 0x42);
    const Bytes first = recordBytes('_', puzzleOf(5, 1), "FIRST   ", 90070, stamp, "UUL");
    const Bytes verifiedOld =
        recordBytes(251, puzzleOf(5, 3), "OLDBEST ", 12080, stamp, packedExample + "D");
    // A score holding the bytes 13, 10 stays one record.
    const Bytes third = recordBytes('_', puzzleOf(5, 7), "THIRD   ", 0x0A0D, stamp, "R");
    f.h.writeFile("ARC5BEST.TSX", joined({first, verifiedOld, third}));

    f.save("BOB");

    const Bytes replaced =
        recordBytes('_', puzzleOf(5, 3), "BOB     ", 11090, f.stamp(), packedExample);
    EXPECT_EQ(f.h.readFile("ARC5BEST.TSX"), joined({first, replaced, third}));
    EXPECT_FALSE(f.exists("ARC5BEST.NEW"));
}

TEST(FirstPlaceBest, ANewPuzzleGoesAfterTheLastRecordAndDamageIsKept) {
    BestFixture f;
    const Bytes stamp(8, 0x42);
    const Bytes first = recordBytes('_', puzzleOf(5, 1), "FIRST   ", 90070, stamp, "UUL");
    const Bytes stray = {'#', 13, 10, 200, 7};  // no record, and cut short
    f.h.writeFile("ARC5BEST.TSX", joined({first, stray}));

    f.save();

    const Bytes added =
        recordBytes('_', puzzleOf(5, 3), "ALICE   ", 11085, f.stamp(), packedExample);
    EXPECT_EQ(f.h.readFile("ARC5BEST.TSX"), joined({first, added, stray}));
}

struct MovesCase {
    const char* name;
    std::string moves;
    bool saved;
    friend void PrintTo(const MovesCase& c, std::ostream* out) { *out << c.name; }
};

std::string walk(std::size_t length) {
    std::string moves;
    while (moves.size() < length) moves += "URDL"[moves.size() % 4];
    return moves;
}

class SavedMoves : public ::testing::TestWithParam<MovesCase> {};

// One or two moves cannot be packed as groups of three and stay letters; the longest solution
// kept is 10,000 moves.
TEST_P(SavedMoves, StoresThePackedMovesOrNothing) {
    const MovesCase& c = GetParam();
    BestFixture f(4, c.moves);

    f.save();

    EXPECT_EQ(f.firstInArchive(4), "ALICE   ") << "the place is taken all the same";
    if (!c.saved) {
        EXPECT_FALSE(f.exists("ARC4BEST.TSX"));
        EXPECT_FALSE(f.exists("ARC4BEST.NEW"));
        return;
    }
    const Bytes file = f.h.readFile("ARC4BEST.TSX");
    ASSERT_GE(file.size(), bestFixedLength(4) + 2);
    const std::string packed(file.begin() + static_cast<std::ptrdiff_t>(bestFixedLength(4)),
                             file.end() - 2);
    if (c.moves.size() < 3) {
        EXPECT_EQ(packed, c.moves);
    }
    EXPECT_EQ(unpackMoves(packed), c.moves);
    const auto score = static_cast<std::uint32_t>(c.moves.size() * 1000 + 85);
    EXPECT_EQ(file, recordBytes('_', puzzleOf(4, 3), "ALICE   ", score, f.stamp(), packed));
}

INSTANTIATE_TEST_SUITE_P(Lengths, SavedMoves,
                         ::testing::Values(MovesCase{"OneMove", "L", true},
                                           MovesCase{"TwoMoves", "UR", true},
                                           MovesCase{"TenThousandMoves", walk(10000), true},
                                           MovesCase{"TenThousandAndOneMoves", walk(10001), false}),
                         caseName<MovesCase>);

struct FailureCase {
    const char* name;
    int readError;
    int replaceError;
    int raised;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class SaveFailure : public ::testing::TestWithParam<FailureCase> {};

// A best file that is there but cannot be read, or a new file that cannot be written, is a
// run-time error once the place is taken: the old file stays as it was.
TEST_P(SaveFailure, RaisesTheErrorAndLeavesTheOldFile) {
    const FailureCase& c = GetParam();
    BestFixture f;
    const Bytes old = recordBytes('_', puzzleOf(5, 1), "FIRST   ", 90070, Bytes(8, 1), "UUL");
    f.h.writeFile("ARC5BEST.TSX", old);
    if (c.readError) f.files.readErrors["ARC5BEST.TSX"] = c.readError;
    if (c.replaceError) f.files.replaceErrors["ARC5BEST.TSX"] = c.replaceError;

    try {
        f.save();
        ADD_FAILURE() << "no error raised";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.code, c.raised);
    }
    EXPECT_EQ(f.h.readFile("ARC5BEST.TSX"), old);
    EXPECT_FALSE(f.exists("ARC5BEST.NEW"));
    EXPECT_EQ(f.firstInArchive(5), "ALICE   ");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailure,
    ::testing::Values(FailureCase{"Unreadable", fileError::deviceError, 0, 57},
                      FailureCase{"AccessRefused", fileError::accessError, 0, 75},
                      FailureCase{"DiskFull", 0, fileError::diskFull, 61},
                      FailureCase{"WriteRefused", 0, fileError::accessError, 75}),
    caseName<FailureCase>);

}  // namespace
}  // namespace tessix
