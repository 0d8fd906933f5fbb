// tessix-archive run as a program, on files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/Game.h"
#include "challenge/Archive.h"
#include "console/Failure.h"
#include "formats/ArchiveFormat.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/FileLock.h"
#include "support/GameHarness.h"
#include "support/ToolRun.h"

namespace tessix {
namespace {

using testing::fileBytes;
using testing::slurp;
using testing::ToolRun;
using testing::writeBytes;

// Each test gets a fixture of its own, and with it its own two folders. The tool starts in work,
// so a bare name in the arguments and file() with that name mean the same file.
class ArchiveTool : public ::testing::Test {
protected:
    // Runs the tool in the work folder with the given arguments, after the shell commands in
    // `before`, with its output to `output` (a file of the test's by default).
    ToolRun run(const std::string& args, const std::string& before = "", std::string output = "") {
        // The solver's tables for the par of show are the tests' shared ones, never the user's.
        return testing::runArchiveTool(
            work.path(), logs.path(), args,
            "XDG_CACHE_HOME='" TESSIX_TEST_CACHE "' TESSIX_SOLVER_NODES=0 " + before,
            std::move(output));
    }
    std::string file(const std::string& name) const { return work.path() + "/" + name; }

    TemporaryFolder work;
    // The captured output and errors stay out of the work folder, because some tests compare that
    // folder's whole listing.
    TemporaryFolder logs;
};

TEST_F(ArchiveTool, CreatesAnArchiveThatCheckPassesAndTheGameAccepts) {
    ToolRun created = run("create");
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_NE(created.out.find("ARCHIVE.TSX"), std::string::npos);
    std::vector<std::uint8_t> bytes = fileBytes(file("ARCHIVE.TSX"));
    ASSERT_EQ(bytes.size(), 960u);

    ToolRun checked = run("check");
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, "ARCHIVE.TSX: ok, a valid TESSIX archive.\n");
    EXPECT_EQ(checked.err, "");

    testing::GameHarness h;
    h.writeFile("ARCHIVE.TSX", bytes);
    // A game that rejects the archive throws ProgramExit. Caught here, it becomes a test failure
    // that quotes the message on screen row 5.
    try {
        readArchive(h.game.archive, h.game.os.files, h.game.io);
        for (int base : {0, 480}) {
            h.game.archive.archiveBase = base;
            for (int n : challengeSizes) loadTopTen(h.game.archive, h.game.io, n);
        }
    } catch (const ProgramExit&) {
        ADD_FAILURE() << "the game stopped with: " << h.screen().rowText(5);
    }
}

TEST_F(ArchiveTool, CreateKeepsAnExistingFileUnlessForced) {
    std::vector<std::uint8_t> old = testing::freshArchiveBytes();
    writeBytes(file("ARCHIVE.TSX"), old);

    ToolRun refused = run("create");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("ARCHIVE.TSX already exists"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("tessix-archive create --force ARCHIVE.TSX"), std::string::npos);
    EXPECT_EQ(fileBytes(file("ARCHIVE.TSX")), old);

    ToolRun forced = run("create --force");
    EXPECT_EQ(forced.status, 0) << forced.err;
    std::vector<std::uint8_t> fresh = fileBytes(file("ARCHIVE.TSX"));
    EXPECT_EQ(fresh.size(), 960u);
    // The old archive held solved puzzles and zero counters, so different bytes show that the file
    // was really replaced.
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(archiveProblems(fresh).empty());

    // In a new folder the listing shows that create leaves the archive and, apart from locks, no
    // temporary file.
    std::filesystem::create_directory(file("spare"));
    EXPECT_EQ(run("create spare/OTHER.TSX").status, 0);
    EXPECT_EQ(run("check spare/OTHER.TSX").status, 0);
    EXPECT_EQ(testing::entriesBesideLocks(file("spare")), std::vector<std::string>{"OTHER.TSX"});
}

// A game saving a place holds the archive's lock: create --force waits for it, and a create
// without --force that finds the file made meanwhile leaves it alone.
TEST_F(ArchiveTool, CreateWaitsForTheArchivesLock) {
    DirectoryFiles files(work.path());
    auto lock = files.lockFile("ARCHIVE.TSX");
    ASSERT_TRUE(lock->held());
    // The tool runs in a child process because run blocks until the tool ends, while this process
    // must keep the lock and watch for the waiter.
    pid_t tool = ::fork();
    if (tool == 0) {
        // The child lets go of the files it got through the fork, so that the parent's release
        // alone decides when the tool goes on. Leaving by _exit keeps the copy from running the
        // rest of the tests.
        testing::dropInheritedFiles();
        ::_exit(run("create --force").status);
    }
    bool waiting = false;
    // Looks every 10 ms, up to 6000 times, so it gives up after about 60 s.
    for (int k = 0; k < 6000 && !waiting; ++k) {
        ::usleep(10000);
        waiting = testing::lockWaiters(lockFileOf(file("ARCHIVE.TSX"))) > 0;
    }
    EXPECT_TRUE(waiting) << "create --force did not wait for the lock";
    EXPECT_FALSE(std::filesystem::exists(file("ARCHIVE.TSX"))) << "nor write without it";
    const std::vector<std::uint8_t> saved = testing::freshArchiveBytes();
    // The save has to come before the lock is released: the other way round the tool could write
    // first and the save would then replace its archive.
    ASSERT_EQ(files.save("ARCHIVE.TSX", saved), FileFault::none);
    lock.reset();
    int raw = 0;
    ::waitpid(tool, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::vector<std::uint8_t> fresh = fileBytes(file("ARCHIVE.TSX"));
    EXPECT_NE(fresh, saved) << "forced, it writes after the save";
    EXPECT_TRUE(archiveProblems(fresh).empty());
}

TEST_F(ArchiveTool, CheckNamesWhatIsWrongAndFails) {
    struct Case {
        int offset;  // -1: append a line end
        std::uint8_t byte;
        std::string expected;
    };
    // The second offset is the half at 480, its size 5 table at 240, place 3 at 2 x 12 bytes and
    // the third character, the blank in NO NAME. The third is the size 5 puzzle at 40 plus index
    // 7: row 7 / 5 + 1 = 2, column 7 % 5 + 1 = 3. A cell is stored as 128 plus its tile, so 200
    // would be tile 72, beyond the 24 of this size.
    const Case cases[] = {
        {-1, 0, "the file is 961 bytes long; an archive is exactly 960 bytes"},
        {480 + 240 + 24 + 2, '-',
         "second half (Alt+X), size 5 top ten, place 3: name \"NO-NAME \""},
        {40 + 7, 200, "first half, size 5 puzzle: cell 8 (row 2, column 3) holds byte 200"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
        if (c.offset < 0) {
            bytes.push_back('\n');
        } else {
            bytes[static_cast<std::size_t>(c.offset)] = c.byte;
        }
        writeBytes(file("ARCHIVE.TSX"), bytes);
        ToolRun checked = run("check ARCHIVE.TSX");
        EXPECT_EQ(checked.status, 1) << c.expected;
        EXPECT_NE(checked.out.find("ARCHIVE.TSX: 1 problem:\n  - " + c.expected), std::string::npos)
            << checked.out;
        EXPECT_NE(checked.out.find("tessix-archive create --force ARCHIVE.TSX"), std::string::npos);
    }

    // A file that cannot be read is reported on the error stream, while problems found inside one
    // go to the output. The hint omits --force, as there is nothing to overwrite.
    ToolRun missing = run("check NONE.TSX");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "tessix-archive: cannot read NONE.TSX: there is no such file (error code 53).\n"
              "To make a new archive there, run: tessix-archive create NONE.TSX\n");
}

TEST_F(ArchiveTool, ShowPrintsPuzzlesCountersAndTables) {
    std::vector<std::uint8_t> bytes = testing::freshArchiveBytes();
    // All changes go to the second half, so the text expected below also shows that the base of
    // 480 is applied to counters and tables.
    bytes[480 + renewalCounterOffset(4)] = 7;
    std::copy_n("Ann     ", 8, bytes.begin() + 480 + topTenEntryOffset(4, 1));
    // 80 moves x 1000 + 95 % gives 80095, printed below as 80 and 95 %.
    auto score = encodeInt32(80095);
    std::copy(score.begin(), score.end(), bytes.begin() + 480 + topTenEntryOffset(4, 1) + 8);
    writeBytes(file("ARCHIVE.TSX"), bytes);

    ToolRun shown = run("show");
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string secondSize4 =
        "Second half, bytes 480 to 959 (Alt+X in the main menu switches to it)\n"
        "\n"
        "  Size 4 challenge (renewal counter 7)\n"
        "       1   2   3   4\n"
        "       5   6   7   8\n"
        "       9  10  11  12\n"
        "      13  14  15\n"
        "    Par: 0 moves, optimal\n"
        "\n"
        "  Size 4 top ten\n"
        "    Place  Name      Moves  Efficiency\n"
        "        1  Ann          80        95 %\n"
        "        2  NO NAME   32767         0 %   (empty)\n";
    EXPECT_NE(shown.out.find(secondSize4), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("  Size 6 challenge (renewal counter 0)\n"
                             "       1   2   3   4   5   6\n"),
              std::string::npos);
    EXPECT_EQ(shown.err, "");
    std::size_t tables = 0;
    // Two halves with three sizes each give six tables. The search resumes one character past each
    // match, or it would find the same one forever.
    for (std::size_t at = shown.out.find(" top ten\n"); at != std::string::npos;
         at = shown.out.find(" top ten\n", at + 1)) {
        ++tables;
    }
    EXPECT_EQ(tables, 6u);
}

TEST_F(ArchiveTool, HelpAndUsageErrors) {
    // A request for help wins over the command before it: show --help succeeds although the folder
    // has no archive.
    for (const char* args : {"--help", "-h", "show --help"}) {
        ToolRun help = run(args);
        EXPECT_EQ(help.status, 0) << args;
        EXPECT_EQ(help.out.rfind("Usage: tessix-archive COMMAND [FILE]\n", 0), 0u) << args;
        // What show-best prints beside the fields, and its status on a damaged file.
        EXPECT_NE(help.out.find("record's bytes, whether it is marked verified, its puzzle,\n"
                                "                           name, result, date and moves, and "
                                "every damaged part with\n"
                                "                           its byte offset; status 1 when a "
                                "part is damaged\n"),
                  std::string::npos)
            << help.out;
    }
    // No command, an unknown one, too many files, an option that show does not take and a misspelt
    // one: status 2 sets these apart from a command that ran and failed with 1.
    for (const char* args :
         {"", "frobnicate", "check A.TSX B.TSX", "show --force", "create --forse"}) {
        ToolRun wrong = run(args);
        EXPECT_EQ(wrong.status, 2) << args;
        EXPECT_EQ(wrong.out, "") << args;
        EXPECT_NE(wrong.err.find("Usage: tessix-archive COMMAND [FILE]"), std::string::npos)
            << args;
    }
    // The misspelt create --forse must not run as a plain create.
    EXPECT_FALSE(std::filesystem::exists(file("ARCHIVE.TSX")));
}

// Whatever stands at the name, the tool neither hangs nor reads it whole, and says what it is.
TEST_F(ArchiveTool, NamesWhatStandsWhereTheArchiveShouldBe) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    // The loop is a link whose relative target is its own name. A plain open of the FIFO for
    // reading would wait for a writer, and reading /dev/zero would never reach an end.
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "it is a folder, not a file (error code 75)"},
        {"a link loop", [](const std::string& p) { std::filesystem::create_symlink("X.TSX", p); },
         "its symbolic links lead round in a loop (or there are too many of them) (error code 76)"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         "it is not a regular file but a device, a pipe or a socket (error code 54)"},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is not a regular file but a device, a pipe or a socket (error code 54)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(file("X.TSX"));
        for (const char* command : {"check", "show"}) {
            ToolRun ran = run(std::string(command) + " X.TSX");
            EXPECT_EQ(ran.status, 1);
            EXPECT_EQ(ran.err,
                      "tessix-archive: cannot read X.TSX: " + std::string(c.reason) + ".\n");
        }
        // This removes a link itself and not its target, so /dev/zero is left alone and the name
        // is free for the next case.
        std::filesystem::remove(file("X.TSX"));
    }
}

TEST_F(ArchiveTool, GivesTheSizeOfAHugeFileWithoutReadingIt) {
    writeBytes(file("ARCHIVE.TSX"), {});
    // 4 x 2^30 is 4294967296 bytes, one more than the largest 32-bit number, so a size cut to 32
    // bits would show as 0.
    std::filesystem::resize_file(file("ARCHIVE.TSX"), 4ull << 30);
    ToolRun checked = run("check");
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_NE(checked.out.find("  - the file is 4294967296 bytes long; an archive is exactly 960"),
              std::string::npos)
        << checked.out;
    ToolRun shown = run("show");
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err.rfind("tessix-archive: ARCHIVE.TSX is 4294967296 bytes long, but", 0), 0u)
        << shown.err;
}

TEST_F(ArchiveTool, FailsWhenItsOutputCannotBeWritten) {
    writeBytes(file("ARCHIVE.TSX"), testing::freshArchiveBytes());
    for (const char* args : {"check", "show", "--help"}) {
        // Writes to /dev/full fail as on a full disk. Only the output goes there; the errors still
        // reach their file in logs, where the message is read.
        ToolRun ran = run(args, "", "/dev/full");
        EXPECT_EQ(ran.status, 1) << args;
        EXPECT_EQ(ran.err, "tessix-archive: the output could not be written.\n") << args;
    }
}

TEST_F(ArchiveTool, CreateUnderAFileSizeLimitFailsWithItsReasonAndLeavesNothing) {
    // 512 bytes: room for the message, not for the 960 bytes of an archive.
    ToolRun created = run("create", "ulimit -f 1; ");
    EXPECT_EQ(created.status, 1);  // not killed by SIGXFSZ
    EXPECT_EQ(created.err,
              "tessix-archive: could not write ARCHIVE.TSX: the file would grow past the "
              "file-size limit (ulimit -f) (error code 61). Nothing was changed.\n");
    // The empty listing rules out both a partial archive and a leftover temporary file.
    EXPECT_EQ(testing::entriesBesideLocks(work.path()), std::vector<std::string>{});
}

TEST_F(ArchiveTool, CreateRemovesWhatAKilledSaveLeft) {
    // The leftover is named after the archive, with a dot in front and a suffix behind. It does
    // not count as an existing archive, so create needs no --force.
    writeBytes(file(".ARCHIVE.TSX.tessix-0ld0ne"), {1});
    EXPECT_EQ(run("create").status, 0);
    EXPECT_EQ(testing::entriesBesideLocks(work.path()), std::vector<std::string>{"ARCHIVE.TSX"});
}

}  // namespace
}  // namespace tessix
