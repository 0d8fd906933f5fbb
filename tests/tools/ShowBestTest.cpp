// tessix-archive show-best run as a program on best files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "platform/headless/Headless.h"
#include "puzzle/MovePacking.h"
#include "support/ToolRun.h"

namespace tessix {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::ToolRun;

// GoogleTest makes a new fixture for each test, so a best file written by one test is not there
// for the next. Tests put files into the work folder with write() and name them to the tool by
// their bare names.
class ShowBest : public ::testing::Test {
protected:
    ToolRun run(const std::string& args) {
        return testing::runArchiveTool(work.path(), logs.path(), args);
    }
    void write(const std::string& name, const Bytes& bytes) {
        testing::writeBytes(work.path() + "/" + name, bytes);
    }

    TemporaryFolder work;
    TemporaryFolder logs;
};

// The solved 4 x 4 board with the last two cells exchanged: one move from HOME.
std::string oneMoveFromHome() {
    // A cell is stored as 128 plus its tile number, and 128 alone is the empty cell. The bottom
    // row becomes 13, 14, empty, 15, so the single move L slides 15 home.
    std::string puzzle;
    for (int k = 1; k <= 14; ++k) puzzle += static_cast<char>(128 + k);
    return puzzle + static_cast<char>(128) + static_cast<char>(128 + 15);
}

// Builds 90 bytes: a good record of 40, six bytes of junk, and a record of 44 with one bad move
// byte. The offsets and sizes in the expected text depend on these lengths.
Bytes sampleFile() {
    BestRecord first;
    first.puzzle = oneMoveFromHome();
    first.name = "ANN     ";
    // The thousands hold the moves and the rest the efficiency: 1100 is shown as 1 move at 100 %,
    // and 11087 below as 11 moves at 87 %.
    first.score = 1100;
    first.timeStamp = makeTimeStamp(3, 15, 1994, 14, 5, 33);
    first.packedMoves = *packMoves("L");
    BestRecord second = first;
    second.mark = bestMarkVerified;
    // Tile 14 moves one cell right and leaves the gap in its place, so the bottom row reads 13,
    // empty, 14, 15 and the two printed puzzles differ.
    second.puzzle[13] = static_cast<char>(128);
    second.puzzle[14] = static_cast<char>(128 + 14);
    second.name = "BOB     ";
    second.score = 11087;
    second.timeStamp = makeTimeStamp(10, 1, 2026, 9, 30, 0);
    second.packedMoves = *packMoves("UURRDDLLUUR");
    Bytes bytes = encodeBestRecord(first);
    const std::string junk = "junk\r\n";
    // None of these six bytes is a record mark, so they form one damaged stretch, offsets 40 to
    // 45, and the second record is found right behind it.
    bytes.insert(bytes.end(), junk.begin(), junk.end());
    Bytes more = encodeBestRecord(second);
    // The byte is overwritten after encoding, which leaves the length at 44. Index 44 - 4 = 40 in
    // the record is offset 46 + 40 = 86 in the file.
    more[more.size() - 4] = 'x';  // the first L after the three codes, at offset 46 + 37 + 3
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

TEST_F(ShowBest, PrintsEachRecordAndNamesTheDamageByOffset) {
    write("ARC4BEST.TSX", sampleFile());
    ToolRun shown = run("show-best ARC4BEST.TSX");
    EXPECT_EQ(shown.status, 1);  // the whole file shown, and the damage is a failure
    const std::string expected =
        "ARC4BEST.TSX: best solutions of size 4, 2 records, 90 bytes\n"
        "\n"
        "Record 1, bytes 0 to 39: not verified\n"
        "  Puzzle:\n"
        "       1   2   3   4\n"
        "       5   6   7   8\n"
        "       9  10  11  12\n"
        "      13  14      15\n"
        "  Name:      ANN\n"
        "  Result:    1 move at 100 % efficiency\n"
        "  Saved:     03-15-1994 14:05:33\n"
        "  Solution:  1 move\n"
        "    L\n"
        "\n"
        "Bytes 40 to 45: no record, damaged: byte 106 ('j') at offset 40 is no record mark ('_' "
        "or byte 251). The game keeps these bytes as they are.\n"
        "\n"
        "Record 2, bytes 46 to 89: verified\n"
        "  Puzzle:\n"
        "       1   2   3   4\n"
        "       5   6   7   8\n"
        "       9  10  11  12\n"
        "      13      14  15\n"
        "  Name:      BOB\n"
        "  Result:    11 moves at 87 % efficiency\n"
        "  Saved:     10-01-2026 09:30:00\n"
        "  Solution:  damaged: byte 120 ('x') at offset 86 is no move code; the game says "
        "\"Corrupt Best file!!\" when it replays it\n";
    EXPECT_EQ(shown.out, expected);
    // The two parts are the junk between the records and the bad move code; the second record
    // still counts as a record.
    EXPECT_EQ(shown.err, "tessix-archive: ARC4BEST.TSX has 2 damaged parts; see above.\n");
}

BestRecord recordOf(std::string puzzle, const std::string& moves, std::uint32_t score,
                    double stamp) {
    // The values follow the field order of BestRecord: mark, puzzle, name, score, time stamp,
    // packed moves. The name is padded with spaces to eight characters.
    return {bestMarkWritten, std::move(puzzle), "CY      ", score, stamp, *packMoves(moves)};
}

TEST_F(ShowBest, ShowsTheMovesAsLettersAndTellsTheSizeFromTheRecords) {
    // The name saved.bin gives no size, so the tool takes it from the record and says so in the
    // heading. The first U could not be played here, as the empty cell is in the bottom row with
    // no tile below it; the moves are listed all the same.
    write("saved.bin", encodeBestRecord(recordOf(oneMoveFromHome(), "UURRDDLLUUR", 11087,
                                                 makeTimeStamp(1, 2, 2026, 0, 0, 7))));
    ToolRun shown = run("show-best saved.bin");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("saved.bin: best solutions of size 4 (told by its records), 1 record"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("  Saved:     01-02-2026 00:00:07\n"
                             "  Solution:  11 moves\n"
                             "    UURRDDLLUUR\n"),
              std::string::npos)
        << shown.out;
    EXPECT_EQ(shown.err, "");
}

TEST_F(ShowBest, FailsOnAFileItCannotRead) {
    ToolRun missing = run("show-best ARC5BEST.TSX");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "tessix-archive: cannot read ARC5BEST.TSX: there is no such file (error code 53).\n");
    // Neither source of a size is left: the name has no digit for it, and 'z' (122) is no record
    // mark, so no record begins anywhere.
    write("odd.bin", Bytes(50, 'z'));
    ToolRun odd = run("show-best odd.bin");
    EXPECT_EQ(odd.status, 1);
    EXPECT_NE(odd.err.find("cannot tell the puzzle size of odd.bin"), std::string::npos);
    // A missing file name is a mistake in the command line and gives 2, while a file that cannot
    // be read gives 1.
    EXPECT_EQ(run("show-best").status, 2);
}

// What is no best file the tool can read: both commands say what it is and fail.
TEST_F(ShowBest, BothCommandsSayWhatStandsInsteadOfABestFileAndFail) {
    // Opening a pipe for reading normally waits for a writer, and there is none here, so the tool
    // has to look at the kind of file first or the test would hang.
    ASSERT_EQ(::mkfifo((work.path() + "/fifo.bin").c_str(), 0600), 0);
    std::filesystem::create_directory(work.path() + "/folder.bin");
    write("ARC6BEST.TSX", {});
    // One byte over the limit, 67108864 + 1, is the smallest size that must be refused. The file
    // has to exist before it can be resized, hence the empty write above.
    std::filesystem::resize_file(work.path() + "/ARC6BEST.TSX", maxBestFileBytes + 1);
    write("empty.bin", {});
    const std::string device =
        ": it is not a regular file but a device, a pipe or a socket (error code 54).\n";
    struct Case {
        // The text ends in && so that the tool runs only if the link was made. Each case runs
        // twice, once per command, and the -f in ln lets the second run replace the link of the
        // first.
        std::string before;  // shell commands that put the file there
        std::string file;
        int status;
        std::string err;
    };
    // /dev/zero never ends and /dev/null reads as empty, so reading alone would not give the right
    // answer. An empty regular file, in contrast, is accepted with status 0.
    const Case cases[] = {
        {"ln -sf /dev/zero zero.bin && ", "zero.bin", 1, "cannot read zero.bin" + device},
        {"ln -sf /dev/null ARC4BEST.TSX && ", "ARC4BEST.TSX", 1,
         "cannot read ARC4BEST.TSX" + device},
        {"ln -sf /dev/full full.bin && ", "full.bin", 1, "cannot read full.bin" + device},
        {"", "fifo.bin", 1, "cannot read fifo.bin" + device},
        {"", "folder.bin", 1,
         "cannot read folder.bin: it is a folder, not a file (error code 75).\n"},
        {"", "ARC6BEST.TSX", 1,
         "ARC6BEST.TSX is 67108865 bytes long, more than the 67108864 bytes (64 MiB) a best file "
         "may have; it was not read.\n"},
        {"", "gone.bin", 1, "cannot read gone.bin: there is no such file (error code 53).\n"},
        {"", "empty.bin", 0, ""},
    };
    for (const Case& c : cases) {
        for (const char* command : {"show-best ", "verify "}) {
            ToolRun result =
                testing::runArchiveTool(work.path(), logs.path(), command + c.file, c.before);
            EXPECT_EQ(result.status, c.status) << command << c.file;
            // The table leaves out the program's prefix; an empty text there means that nothing at
            // all may be written to standard error.
            EXPECT_EQ(result.err, c.err.empty() ? "" : "tessix-archive: " + c.err)
                << command << c.file;
            if (c.status != 0) {
                EXPECT_EQ(result.out, "") << command << c.file;
            }
        }
    }
}

// A puzzle row of empty cells only (a damaged puzzle that still reads as cells) is a blank row.
TEST_F(ShowBest, ShowsARowOfEmptyCells) {
    // The first four cells become empty and the rest keep their places, so there are still 16
    // cells, five of them empty.
    const std::string puzzle = std::string(4, static_cast<char>(128)) + oneMoveFromHome().substr(4);
    write("ARC4BEST.TSX",
          encodeBestRecord(recordOf(puzzle, "L", 1100, makeTimeStamp(3, 15, 1994, 14, 5, 33))));
    ToolRun shown = run("show-best ARC4BEST.TSX");
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The blank row must be a bare line end, so trailing spaces in place of the four cells would
    // fail this check.
    EXPECT_NE(shown.out.find("  Puzzle:\n"
                             "\n"
                             "       5   6   7   8\n"),
              std::string::npos)
        << shown.out;
}

}  // namespace
}  // namespace tessix
