// Reading, checking and writing ARCHIVE.TSX as the game does it, seen on the screen and on disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/Errors.h"
#include "app/Game.h"
#include "challenge/Archive.h"
#include "console/Console.h"
#include "console/Failure.h"
#include "formats/ArchiveFormat.h"
#include "support/FinishedChallenge.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::FinishedChallenge;
using testing::GameHarness;

// Each test sets up a GameHarness with files and a screen of its own, puts an archive on its disk,
// runs archive operations and compares bytes and screen rows with what it expects. The usual
// starting point is markedArchive, 960 bytes in two halves of 480; the expected image is a copy of
// it edited with putEntry, so a stray write anywhere shows up as a difference. Operations that may
// end the program run through attempt, which turns that end into a status. The write-failure tests
// end their game in a child process, because they change rights or limits of the whole process,
// and the parent then inspects the folder.
constexpr std::uint8_t textAttr = 0x1F;  // bright white on blue
const std::string notFoundLine =
    "Program File => ARCHIVE.TSX Not Found,  See INSTALL section of MANUAL.DOC!";

// Runs one archive operation; the exit status when it ended the program.
// A run-time failure ends the program with its message, as it does at the program's top.
template <class Operation>
std::optional<int> attempt(GameHarness& h, Operation operation) {
    try {
        // Two nested tries are needed because an exception thrown inside a catch block is not seen
        // by the handlers of the same try. A ProgramExit raised while the run-time error is being
        // reported therefore still reaches the outer handler.
        try {
            operation();
        } catch (const RunTimeError& error) {
            reportRunTimeError(h.game.io, error.code);
        }
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return std::nullopt;
}

// A valid archive whose unused bytes and counters hold values of their own, so that a test sees
// them survive.
std::vector<std::uint8_t> markedArchive() {
    std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
    for (int base : {0, 480}) {
        // The two halves get different values: byte 16 holds 16 in the first and 16 + 120 = 136 in
        // the second, so bytes copied from the wrong half are noticed.
        for (int k = 16; k < 36; ++k) bytes[base + k] = static_cast<std::uint8_t>(k + base / 4);
        for (int k = 65; k < 76; ++k) bytes[base + k] = static_cast<std::uint8_t>(0xF0 + k - 65);
        // Only the first byte of each counter is set: for size 5 it is 5 in the first half and 5 +
        // 10 = 15 in the second.
        for (int n : challengeSizes)
            bytes[base + renewalCounterOffset(n)] = static_cast<std::uint8_t>(n + base / 48);
    }
    return bytes;
}

std::vector<std::uint8_t> imageOf(const Game& game) {
    return {game.archive.archiveImage.begin(), game.archive.archiveImage.end()};
}

std::string rowOf(GameHarness& h, int row) {
    return h.screen().rowText(row);
}

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

void expectFatalLine(GameHarness& h, const std::string& message) {
    // The whole row is compared, so leftovers after the message fail too. A message of 20
    // characters needs 4 blanks before it and 56 after it.
    EXPECT_EQ(rowOf(h, 5), blanks(4) + message + blanks(80 - 4 - message.size()));
    // Screen columns count from 1, so the first letter after four blanks is in column 5.
    for (int column = 5; column < 5 + static_cast<int>(message.size()); ++column) {
        EXPECT_EQ(h.attr(5, column), textAttr) << column;
    }
    // Row 2 is where the not-found line would stand; the two messages must not appear together.
    EXPECT_EQ(rowOf(h, 2), blanks(80));
}

TEST(ReadArchive, MissingFileShowsTheGreyNotFoundLineOnRowTwo) {
    GameHarness h;
    EXPECT_EQ(attempt(h, [&] { readArchive(h.game.archive, h.game.os.files, h.game.io); }), 1);
    EXPECT_EQ(rowOf(h, 2), notFoundLine + blanks(80 - notFoundLine.size()));
    for (int column = 1; column <= static_cast<int>(notFoundLine.size()); ++column) {
        EXPECT_EQ(h.attr(2, column), 0x07) << column;
    }
    for (int row : {1, 3, 5, 25}) EXPECT_EQ(rowOf(h, row), blanks(80)) << row;
}

TEST(ReadArchive, OnlyAFileOfExactly960BytesIsRead) {
    for (std::size_t size : {0u, 959u, 961u}) {
        GameHarness h;
        std::vector<std::uint8_t> bytes = markedArchive();
        // The sizes lie on both sides of 960: 959 loses the last byte and 961 gains one line feed.
        // Size 0 is a file that exists but is empty, which must give the size error and not the
        // not-found line.
        bytes.resize(size, '\n');
        h.writeFile("ARCHIVE.TSX", bytes);
        EXPECT_EQ(attempt(h, [&] { readArchive(h.game.archive, h.game.os.files, h.game.io); }), 1)
            << size;
        expectFatalLine(h, "Archive size error!!");
    }
    GameHarness h;
    h.writeFile("ARCHIVE.TSX", markedArchive());
    EXPECT_EQ(attempt(h, [&] { readArchive(h.game.archive, h.game.os.files, h.game.io); }),
              std::nullopt);
    const auto& image = h.game.archive.archiveImage;
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), markedArchive());
}

void putEntry(std::vector<std::uint8_t>& bytes, int base, int n, int place, std::string_view name,
              std::uint32_t score) {
    // Places count from 1. The name fills the first 8 bytes of the entry and the score the 4 after
    // them, so callers pass names already padded to 8 characters; a shorter one would leave the
    // end of the old name standing.
    int at = base + topTenEntryOffset(n, place);
    std::copy(name.begin(), name.end(), bytes.begin() + at);
    auto encoded = encodeInt32(score);
    std::copy(encoded.begin(), encoded.end(), bytes.begin() + at + 8);
}

// A place taken at the end of a game changes its entry of the half in use and no other byte of
// the file, unused bytes and the other half's counters included.
TEST(ArchiveWrite, APlaceChangesOnlyItsEntryOfTheHalfInUse) {
    for (int base : {0, 480}) {
        SCOPED_TRACE(base);
        GameHarness h;
        h.writeFile("ARCHIVE.TSX", markedArchive());
        FinishedChallenge game(h, h.game.os.files, 5, "UURRDDLLUUR", 95, base);
        EXPECT_EQ(attempt(h, [&] { game.finish("Ann"); }), std::nullopt);

        std::vector<std::uint8_t> expected = markedArchive();
        // Eleven moves at 95 % score 11 * 1000 + 95 = 11095.
        putEntry(expected, base, 5, 1, "Ann     ", 11095);
        EXPECT_EQ(h.readFile("ARCHIVE.TSX"), expected);
        EXPECT_EQ(imageOf(h.game), expected) << "the game goes on with the file as written";
    }
}

TEST(LoadTopTen, StopsWithArchiveIsCorruptOnTheFirstBadEntry) {
    struct Case {
        std::string name;
        // Unsigned, so that a case can set the top bit, which makes the stored score negative when
        // read as a signed number.
        std::uint32_t score;
        bool corrupt;
    };
    // A good score is moves * 1000 plus a percentage. 57100 is 57 moves at 100 % and passes, while
    // 40101 would be 40 moves at 101 %. The limits are tried from both sides: 1000 passes and 999
    // fails, 32767000 passes and 32768000 fails. Names may hold letters, digits and spaces. The
    // literal with \xC9 is split because the B and e after it would otherwise be read as more hex
    // digits.
    const Case cases[] = {
        {"NO NAME ", 32767000, false},
        {"        ", 1000, false},
        {"Bob2 x9Z", 57100, false},
        {"NO NAME ", 32768000, true},
        {"NO NAME ", 999, true},
        {"NO NAME ", 40101, true},
        {"NO NAME ", 0x80000000u | 40000, true},
        {"Al-Bert ", 40000, true},
        {"Al.Bert ", 40000, true},
        {"Al\xC9"
         "Bert ",
         40000, true},
    };
    for (const Case& c : cases) {
        GameHarness h;
        std::vector<std::uint8_t> bytes = markedArchive();
        // Place 1 is valid and the case goes into place 4, so the check has to go on past a good
        // entry to find the bad one.
        putEntry(bytes, 0, 6, 1, "First   ", 30050);
        putEntry(bytes, 0, 6, 4, c.name, c.score);
        h.writeFile("ARCHIVE.TSX", bytes);
        readArchive(h.game.archive, h.game.os.files, h.game.io);
        std::optional<int> ended = attempt(h, [&] { loadTopTen(h.game.archive, h.game.io, 6); });
        SCOPED_TRACE("\"" + c.name + "\" " + std::to_string(c.score));
        if (c.corrupt) {
            EXPECT_EQ(ended, 1);
            expectFatalLine(h, "Archive is corrupt!!");
        } else {
            EXPECT_EQ(ended, std::nullopt);
            const auto& table = h.game.archive.topTen;
            EXPECT_EQ(table[0].name, "First   ");
            EXPECT_EQ(table[0].score, 30050);
            EXPECT_EQ(table[3].name, c.name);
            EXPECT_EQ(table[3].score, static_cast<std::int32_t>(c.score));
            // Place 10 was not touched, so it shows what an empty place of a fresh archive loads
            // as.
            EXPECT_EQ(table[9].name, "NO NAME ");
            EXPECT_EQ(table[9].score, 32767000);
        }
    }
}

TEST(ArchiveHalves, AfterAltXEveryOperationUsesBytes480To959) {
    GameHarness h;
    std::vector<std::uint8_t> bytes = markedArchive();
    putEntry(bytes, 480, 5, 2, "Second  ", 9050);
    bytes[480 + puzzleOffset(5)] = 140;
    h.writeFile("ARCHIVE.TSX", bytes);
    readArchive(h.game.archive, h.game.os.files, h.game.io);
    // Only the two base offsets change places; the image itself does not move.
    std::swap(h.game.archive.archiveBase, h.game.archive.otherArchiveBase);

    loadTopTen(h.game.archive, h.game.io, 5);
    EXPECT_EQ(h.game.archive.topTen[1].name, "Second  ");
    EXPECT_EQ(readPuzzle(h.game.archive, 5)[0], static_cast<char>(140));

    // The table for size 5 was loaded above, so storing it writes the other nine places back
    // unchanged and only place 1 differs.
    h.game.archive.topTen[0] = {"Zed     ", 8000};
    storeTopTen(h.game.archive, 5);
    // The size 4 table in this half is already empty, so clearing it adds nothing to the expected
    // bytes below.
    clearTopTen(h.game.archive, 4);
    writePuzzle(h.game.archive, 6, std::string(36, static_cast<char>(129)));
    bumpRenewalCounter(h.game.archive, 4);

    std::vector<std::uint8_t> after = imageOf(h.game);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 480, bytes.begin()));
    std::vector<std::uint8_t> expected = bytes;
    putEntry(expected, 480, 5, 1, "Zed     ", 8000);
    std::fill_n(expected.begin() + 480 + puzzleOffset(6), 36, 129);
    // The marked counter is 4 + 10 = 14 here, so adding one gives 15 with no carry into the next
    // byte.
    expected[480 + renewalCounterOffset(4)] += 1;
    EXPECT_EQ(after, expected);
}

TEST(ArchiveTables, ClearWritesEmptyPlacesAndLeavesTheTableInMemory) {
    GameHarness h;
    std::vector<std::uint8_t> bytes = markedArchive();
    putEntry(bytes, 0, 4, 1, "Winner  ", 50100);
    h.writeFile("ARCHIVE.TSX", bytes);
    readArchive(h.game.archive, h.game.os.files, h.game.io);
    loadTopTen(h.game.archive, h.game.io, 4);
    clearTopTen(h.game.archive, 4);
    // Clearing works on the image alone; the table loaded before it keeps its winner until it is
    // loaded again.
    EXPECT_EQ(h.game.archive.topTen[0].name, "Winner  ");
    std::vector<std::uint8_t> expected = bytes;
    putEntry(expected, 0, 4, 1, "NO NAME ", 32767000);
    EXPECT_EQ(imageOf(h.game), expected);
}

TEST(RenewalCounter, CountsOnAndWrapsAfterTwoBillion) {
    struct Case {
        std::uint32_t before, after;
    };
    // 2000000000 is the highest value reached, and the next step goes to 1, not 0. A counter with
    // its top bit set, negative as a signed number, also restarts at 1.
    for (Case c : {Case{0, 1}, Case{41, 42}, Case{1999999999, 2000000000}, Case{2000000000, 1},
                   Case{0x80000001u, 1}}) {
        GameHarness h;
        std::vector<std::uint8_t> bytes = markedArchive();
        auto encoded = encodeInt32(c.before);
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + renewalCounterOffset(6));
        h.writeFile("ARCHIVE.TSX", bytes);
        readArchive(h.game.archive, h.game.os.files, h.game.io);
        bumpRenewalCounter(h.game.archive, 6);
        EXPECT_EQ(decodeInt32(&h.game.archive.archiveImage[renewalCounterOffset(6)]), c.after)
            << c.before;
    }
}

// The file-error lines of the general handler.
const char* const fileErrorLines =
    "File Error Occurred!! Check Path, Make Sure ARCHIVE.TSX\n"
    "Is In The Default Drive and Directory!!\nSee MANUAL.DOC!!!";

void printMessageRows(GameHarness& h) {
    for (int row = 5; row <= 7; ++row) {
        std::string text = rowOf(h, row);
        // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
        // erased.
        text.erase(text.find_last_not_of(' ') + 1);
        // The four leading blanks are dropped so that the output matches the expected lines. An
        // empty text is taken from 0, since substr(4) on it would throw.
        std::cerr << text.substr(text.empty() ? 0 : 4) << "\n";
    }
}

// Ends a game that takes first place in a child process prepared by `prepare`; the child reports
// the screen on stderr and ends with 3 when the program ended.
void finishInChild(GameHarness& h, void (*prepare)()) {
    prepare();
    FinishedChallenge game(h, h.game.os.files, 4, "LU", 100);
    if (attempt(h, [&] { game.finish("Lost"); })) {
        printMessageRows(h);
        // _Exit runs no destructors or exit handlers on the state the child shares by copy with
        // the parent. Nothing is lost on stderr, because cerr flushes after each output.
        std::_Exit(3);
    }
    std::_Exit(0);
}

std::vector<std::string> folderContents(GameHarness& h) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(h.host.folder.path())) {
        names.push_back(item.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The archive is written in the parent before the child starts. What the child does to its copy of
// the harness is gone when it ends, so only the files on disk can be checked afterwards.
class WriteFailure : public ::testing::Test {
protected:
    void SetUp() override { h.writeFile("ARCHIVE.TSX", markedArchive()); }
    // No temporary file is left beside it, and no best file is begun.
    void expectOldArchiveIntact(const std::vector<std::string>& folder) {
        EXPECT_EQ(h.readFile("ARCHIVE.TSX"), markedArchive());
        EXPECT_EQ(folderContents(h), folder);
    }
    GameHarness h;
};

TEST_F(WriteFailure, ReadOnlyFolderEndsWithTheFileErrorMessage) {
    ::chmod(h.host.folder.path().c_str(), 0555);
    // Without root's rights, so that the folder's permissions hold.
    EXPECT_EXIT(finishInChild(h, [] { (void)!::setresuid(65534, 65534, 65534); }),
                ::testing::ExitedWithCode(3), fileErrorLines);
    ::chmod(h.host.folder.path().c_str(), 0700);
    // Not even lock files are expected, since the folder accepted no new names.
    expectOldArchiveIntact({"ARCHIVE.TSX"});
}

TEST_F(WriteFailure, FullDiskEndsWithTheUnresolvedErrorAndKeepsTheOldFile) {
    // A file size limit makes the write stop halfway, as a full disk does.
    EXPECT_EXIT(finishInChild(h,
                              [] {
                                  // Going over the limit raises SIGXFSZ, which would kill the
                                  // child by default; ignored, it lets the write fail with an
                                  // error the game can report.
                                  std::signal(SIGXFSZ, SIG_IGN);
                                  // 500 bytes lies inside the 960 of the archive, so the write
                                  // breaks off partway.
                                  rlimit limit{500, 500};
                                  ::setrlimit(RLIMIT_FSIZE, &limit);
                              }),
                ::testing::ExitedWithCode(3),
                "Unresolved Run-Time Error!! Please Report This To The\nAuthor/Manfacturer!!");
    // The lock files stay, as they always do.
    expectOldArchiveIntact({".ARC4BEST.TSX.lock", ".ARCHIVE.TSX.lock", "ARCHIVE.TSX"});
}

// The archive turned into a folder while the name was typed: it cannot be read for the place, which
// ends the program as a missing archive does at start-up, and the folder is left as it is.
TEST(ArchiveWrite, AnArchiveThatBecameAFolderEndsTheProgram) {
    GameHarness h;
    h.writeFile("ARCHIVE.TSX", markedArchive());
    FinishedChallenge game(h, h.game.os.files, 4, "LU", 100);
    const std::string archive = h.host.folder.path() + "/ARCHIVE.TSX";
    // The hook sees each page as it is presented and acts once, when the name prompt appears.
    // Index 59 of the row text is column 60, and the prompt is 13 characters long.
    h.host.terminal.onPresent = [&, done = false](const Page& page) mutable {
        if (done || page.rowText(18).substr(59, 13) != "Your name is?") return;
        done = true;
        std::filesystem::remove(archive);
        std::filesystem::create_directory(archive);
    };
    EXPECT_EQ(attempt(h, [&] { game.finish("Ann"); }), 1);
    EXPECT_EQ(rowOf(h, 2), notFoundLine + blanks(80 - notFoundLine.size()));
    EXPECT_TRUE(std::filesystem::is_directory(archive));
    // The best file is not begun when the place could not be taken.
    EXPECT_FALSE(h.game.os.files.exists("ARC4BEST.TSX"));
}

}  // namespace
}  // namespace tessix
