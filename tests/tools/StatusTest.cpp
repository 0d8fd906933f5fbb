// The programs and scripts run as a player or a maintainer runs them: every mistake in a command
// line or a setting, and every failure, gives a message that names the value or the file and a
// status that is not 0; a setting the program knows is taken in any case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "platform/headless/Headless.h"
#include "puzzle/MovePacking.h"
#include "support/GameHarness.h"
#include "support/ToolRun.h"

namespace tessix {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct StatusCase {
    const char* name;
    const char* command;  // run in a folder with the files below, $GAME and $TOOL the programs
    int status;
    const char* err;       // what standard error says, whole
    const char* out = "";  // what standard output begins with
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

// Left puts tile 11 back, Up tile 12.
std::string twoMovesFromHome() {
    std::string puzzle;
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12})
        puzzle += static_cast<char>(128 + v);
    return puzzle;
}

class Status : public ::testing::TestWithParam<StatusCase> {
protected:
    // ARCHIVE.TSX (good, holding the best file's puzzle), ARC4BEST.TSX with one record that
    // holds, DAMAGED.TSX (a tile twice), SHORT.TSX (100 bytes) and the folder FOLDER.TSX.
    void SetUp() override {
        Bytes archive = testing::freshArchiveBytes();
        const std::string puzzle = twoMovesFromHome();
        std::copy(puzzle.begin(), puzzle.end(), archive.begin() + puzzleOffset(4));
        testing::writeBytes(file("ARCHIVE.TSX"), archive);
        Bytes damaged = archive;
        damaged[static_cast<std::size_t>(puzzleOffset(5)) + 1] = 128 + 1;
        testing::writeBytes(file("DAMAGED.TSX"), damaged);
        testing::writeBytes(file("SHORT.TSX"), Bytes(archive.begin(), archive.begin() + 100));
        std::filesystem::create_directory(file("FOLDER.TSX"));
        BestRecord record{
            '_', puzzle, "ANN     ", 2100, makeTimeStamp(3, 15, 1994, 14, 5, 33), *packMoves("LU")};
        testing::writeBytes(file("ARC4BEST.TSX"), encodeBestRecord(record));
    }
    std::string file(const std::string& name) const { return work.path() + "/" + name; }

    TemporaryFolder work;
    TemporaryFolder logs;
};

TEST_P(Status, SaysWhatIsWrongWithTheStatusItHas) {
    const StatusCase& c = GetParam();
    // The player's folders are the test's: a game that got as far as its first start would
    // make its folder there, and the solver's tables are the tests' shared ones.
    const std::string scripts = TESSIX_SCRIPTS;
    const std::string command =
        "cd '" + work.path() + "' && export HOME='" + work.path() + "' XDG_DATA_HOME='" +
        work.path() +
        "/data' XDG_CACHE_HOME='" TESSIX_TEST_CACHE "' GAME='" TESSIX_BINARY
        "' TOOL='" TESSIX_ARCHIVE_TOOL
        "' && unset TESSIX_AUDIO TESSIX_MOUSE TESSIX_COLOURS "
        "TESSIX_ESC_DELAY TESSIX_TERMINAL_BYTES_LOG TESSIX_SOLVER_NODES TESSIX_DIR && "
        "mkdir scripts && cp '" +
        scripts + "/test' '" + scripts + "/fuzz' '" + scripts + "/deps.sh' scripts/ && (" +
        c.command + ") >'" + logs.path() + "/out' 2>'" + logs.path() + "/err' </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(testing::slurp(logs.path() + "/err"), c.err);
    const std::string out = testing::slurp(logs.path() + "/out");
    EXPECT_EQ(out.substr(0, std::string(c.out).size()), c.out) << out;
    EXPECT_FALSE(std::filesystem::exists(work.path() + "/data")) << "the game made its folder";
}

// Without a terminal the game ends with this, once it is past its settings.
#define NO_TERMINAL "tessix: TESSIX needs a terminal for its screen and keyboard\n"
// What follows the value of a setting that is not understood, one text for each setting whatever
// the value.
#define MOUSE_TAKES " is not understood: it takes on or off, in any case.\n"
#define ESC_DELAY_TAKES " is not understood: it takes a number of milliseconds from 0 to 10000.\n"
#define AUDIO_TAKES                                                                          \
    " is not understood: it takes none, wav:PATH for a WAV file or alsa:DEVICE for a sound " \
    "device, or nothing for the default device.\n"
#define SOLVER_NODES_TAKES                                                           \
    " is not understood: it takes a whole number of nodes in digits alone, such as " \
    "50000000, or 0 for the reduction's solution alone.\n"

INSTANTIATE_TEST_SUITE_P(
    Programs, Status,
    ::testing::Values(
        // The game's help and version to a full disk.
        StatusCase{"GameHelpToAFullDisk", "$GAME --help >/dev/full", 1,
                   "tessix: the help could not be written: No space left on device.\n"},
        StatusCase{"GameVersionToAFullDisk", "$GAME --version >/dev/full", 1,
                   "tessix: the version could not be written: No space left on device.\n"},
        StatusCase{"GameDirWithoutAName", "$GAME --dir=", 2,
                   "tessix: --dir needs a folder: tessix --dir DIR\n"},
        // The game's settings: refused before anything is made or taken over.
        StatusCase{"MouseNotKnown", "TESSIX_MOUSE=maybe $GAME", 2,
                   "tessix: TESSIX_MOUSE='maybe'" MOUSE_TAKES},
        StatusCase{"MouseInCapitals", "TESSIX_MOUSE=OFF $GAME", 1, NO_TERMINAL},
        StatusCase{"EscDelayNoNumber", "TESSIX_ESC_DELAY=fast $GAME", 2,
                   "tessix: TESSIX_ESC_DELAY='fast'" ESC_DELAY_TAKES},
        StatusCase{"EscDelayTooLong", "TESSIX_ESC_DELAY=10001 $GAME", 2,
                   "tessix: TESSIX_ESC_DELAY='10001'" ESC_DELAY_TAKES},
        StatusCase{"ColoursNotKnown", "TESSIX_COLOURS=purple $GAME", 2,
                   "tessix: TESSIX_COLOURS='purple' is not understood: it takes truecolor, "
                   "truecolour, 24bit, 256, 16, 8 or mono, in any case.\n"},
        StatusCase{"ColoursInCapitals", "TESSIX_COLOURS=Mono $GAME", 1, NO_TERMINAL},
        StatusCase{"AudioNotKnown", "TESSIX_AUDIO=loud $GAME", 2,
                   "tessix: TESSIX_AUDIO='loud'" AUDIO_TAKES},
        StatusCase{"AudioWavWithoutAPath", "TESSIX_AUDIO=wav: $GAME", 2,
                   "tessix: TESSIX_AUDIO='wav:'" AUDIO_TAKES},
        StatusCase{"AudioNoneInCapitals", "TESSIX_AUDIO=NONE $GAME", 1, NO_TERMINAL},
        StatusCase{"SettingWithControlCharacters", "TESSIX_MOUSE=$(printf '\\033[2J') $GAME", 2,
                   "tessix: TESSIX_MOUSE='?[2J'" MOUSE_TAKES},
        StatusCase{"BytesLogThatCannotBeWritten", "TESSIX_TERMINAL_BYTES_LOG=no/such/count $GAME",
                   1,
                   NO_TERMINAL "tessix: TESSIX_TERMINAL_BYTES_LOG names no/such/count, which "
                               "cannot be written (No such file or directory): the count of "
                               "bytes sent to the terminal is not kept.\n"},
        // tessix-archive.
        StatusCase{"VerifyWithAMissingArchive", "$TOOL verify ARC4BEST.TSX NONE.TSX", 1,
                   "tessix-archive: cannot read the archive NONE.TSX: there is no such file "
                   "(error code 53).\n"},
        StatusCase{"VerifyWithAFolderForTheArchive", "$TOOL verify ARC4BEST.TSX FOLDER.TSX", 1,
                   "tessix-archive: cannot read the archive FOLDER.TSX: it is a folder, not a "
                   "file (error code 75).\n"},
        StatusCase{"VerifyWithAShortArchive", "$TOOL verify ARC4BEST.TSX SHORT.TSX", 1,
                   "tessix-archive: SHORT.TSX is 100 bytes long, but an archive is exactly 960 "
                   "bytes, so the records cannot be compared with it.\nRun 'tessix-archive "
                   "check SHORT.TSX' for details.\n"},
        StatusCase{"VerifyWithTheArchive",
                   "TESSIX_SOLVER_NODES=0 $TOOL verify ARC4BEST.TSX ARCHIVE.TSX", 0, "",
                   "record 1 at byte 0, ANN: solves its puzzle in 2 moves, the score says 2, the "
                   "optimum; the current size-4 challenge of archive 1 -> holds\n"},
        StatusCase{"VerifyWithoutAnArchiveBeside",
                   "rm ARCHIVE.TSX && TESSIX_SOLVER_NODES=0 $TOOL verify ARC4BEST.TSX", 0, "",
                   "record 1 at byte 0, ANN: solves its puzzle in 2 moves, the score says 2, the "
                   "optimum; no archive to compare with -> holds\n"},
        StatusCase{"ShowADamagedArchive", "TESSIX_SOLVER_NODES=0 $TOOL show DAMAGED.TSX", 1,
                   "tessix-archive: DAMAGED.TSX has 1 problem; run 'tessix-archive check "
                   "DAMAGED.TSX' for details.\n",
                   "DAMAGED.TSX\n"},
        StatusCase{"CreateInAMissingFolder", "$TOOL create no/such/ARCHIVE.TSX", 1,
                   "tessix-archive: cannot create no/such/ARCHIVE.TSX: the folder no/such does "
                   "not exist. Nothing was changed.\n"},
        StatusCase{"SolverNodesNoNumber", "TESSIX_SOLVER_NODES=lots $TOOL solve 1 2 3 4 5 6 7 0 8",
                   2, "tessix-archive: TESSIX_SOLVER_NODES='lots'" SOLVER_NODES_TAKES},
        StatusCase{"SolverNodesNegative", "TESSIX_SOLVER_NODES=-1 $TOOL show", 2,
                   "tessix-archive: TESSIX_SOLVER_NODES='-1'" SOLVER_NODES_TAKES},
        StatusCase{"SolverNodesWithAnExponent", "TESSIX_SOLVER_NODES=1e9 $TOOL verify ARC4BEST.TSX",
                   2, "tessix-archive: TESSIX_SOLVER_NODES='1e9'" SOLVER_NODES_TAKES},
        // The scripts: their options, and no build for a mistaken one.
        StatusCase{"TestScriptHelp", "bash scripts/test --help", 0, "",
                   "Usage: bash scripts/test [--sanitize] [--jobs N]\n"},
        StatusCase{"TestScriptUnknownOption", "bash scripts/test --sanitise", 2,
                   "test: unknown option '--sanitise'; 'bash scripts/test --help' lists the "
                   "options\n"},
        StatusCase{"TestScriptJobsNoNumber", "bash scripts/test --jobs=many", 2,
                   "test: the number of jobs must be a whole number from 1 to 9999, not "
                   "'many'\n"},
        StatusCase{"FuzzScriptSecondsNoNumber", "bash scripts/fuzz lots", 2,
                   "fuzz: SECONDS must be a whole number, not 'lots'; 'bash scripts/fuzz "
                   "--help'\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tessix
