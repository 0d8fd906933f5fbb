// Reading a file whose size is known: whatever stands at the name, the read neither blocks nor
// takes more memory than the expected size, and the game says what the file is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/Errors.h"
#include "app/Game.h"
#include "challenge/Archive.h"
#include "console/Failure.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileFixtures.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::filled;
using testing::putBytes;

constexpr std::size_t archiveBytes = 960;
constexpr const char* sizeMessage = "Archive size error!!";
constexpr const char* missingMessage = "Program File => ARCHIVE.TSX Not Found";

struct ReadCase {
    const char* name;
    // Puts something at ARCHIVE.TSX in the folder; returns the folder the files are read from.
    std::function<std::string(const std::string& folder)> setUp;
    FileFault fault;
    std::uint64_t length;  // as load() gives it
    std::size_t bytes;     // read() gives this many bytes; load() too when there is no fault
    int code;              // read()'s error code
    const char* message;   // what the game then says
};

std::string archivePath(const std::string& folder) {
    return folder + "/ARCHIVE.TSX";
}

const ReadCase readCases[] = {
    {"AnArchive",
     [](const std::string& f) {
         putBytes(archivePath(f), filled(archiveBytes, 1));
         return f;
     },
     FileFault::none, archiveBytes, archiveBytes, 0, nullptr},
    {"OneByteShort",
     [](const std::string& f) {
         putBytes(archivePath(f), filled(archiveBytes - 1, 1));
         return f;
     },
     FileFault::none, archiveBytes - 1, archiveBytes - 1, 0, sizeMessage},
    {"ASparseFileOf4GiBIsReadOnlyToTheLimit",
     [](const std::string& f) {
         putBytes(archivePath(f), {});
         std::filesystem::resize_file(archivePath(f), 4ull << 30);
         return f;
     },
     FileFault::none, 4ull << 30, archiveBytes + 1, 0, sizeMessage},
    // A regular file of length 0 that holds more: the read grows past the length given.
    {"AFileThatDoesNotGiveItsLength",
     [](const std::string& f) {
         std::filesystem::create_symlink("/proc/self/maps", archivePath(f));
         return f;
     },
     FileFault::none, archiveBytes + 1, archiveBytes + 1, 0, sizeMessage},
    {"ALinkToDevZeroIsNotRead",
     [](const std::string& f) {
         std::filesystem::create_symlink("/dev/zero", archivePath(f));
         return f;
     },
     FileFault::notRegular, 0, 0, 0, sizeMessage},
    {"AFifoIsNotWaitedFor",
     [](const std::string& f) {
         ::mkfifo(archivePath(f).c_str(), 0644);
         return f;
     },
     FileFault::notRegular, 0, 0, 0, sizeMessage},
    {"AFolder",
     [](const std::string& f) {
         std::filesystem::create_directory(archivePath(f));
         return f;
     },
     FileFault::isFolder, 0, 0, 75, missingMessage},
    {"ALinkLoop",
     [](const std::string& f) {
         std::filesystem::create_symlink("LOOP", archivePath(f));
         std::filesystem::create_symlink("ARCHIVE.TSX", f + "/LOOP");
         return f;
     },
     FileFault::linkLoop, 0, 0, 76, missingMessage},
    {"AMissingFile", [](const std::string& f) { return f; }, FileFault::notFound, 0, 0, 53,
     missingMessage},
    {"AMissingFolder", [](const std::string& f) { return f + "/gone"; }, FileFault::pathNotFound, 0,
     0, 76, missingMessage},
    {"APathThroughAFile",
     [](const std::string& f) {
         putBytes(f + "/plain", {});
         return f + "/plain";
     },
     FileFault::notAFolder, 0, 0, 76, missingMessage},
    {"ANameTooLong", [](const std::string& f) { return f + "/" + std::string(300, 'x'); },
     FileFault::nameTooLong, 0, 0, 64, missingMessage},
};

class ReadingAFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingAFile, NeverTakesMoreThanAskedAndNamesTheFault) {
    const ReadCase& c = GetParam();
    TemporaryFolder work;
    DirectoryFiles files(c.setUp(work.path()));

    FileContent content = files.load("ARCHIVE.TSX", archiveBytes + 1);
    EXPECT_EQ(content.fault, c.fault);
    EXPECT_EQ(content.length, c.length);
    EXPECT_EQ(content.bytes.size(), c.fault == FileFault::none ? c.bytes : 0u);

    ReadResult result = files.read("ARCHIVE.TSX", archiveBytes + 1);
    EXPECT_EQ(result.error, c.code);
    EXPECT_EQ(result.bytes.size(), c.bytes);

    // A mapped view gives the same bytes and the same error as a read.
    ViewResult view = files.view("ARCHIVE.TSX", archiveBytes + 1);
    EXPECT_EQ(view.error, c.code);
    ASSERT_EQ(view.view != nullptr, c.code == 0);
    if (view.view) {
        EXPECT_EQ(
            std::vector<std::uint8_t>(view.view->data(), view.view->data() + view.view->size()),
            result.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadingAFile, ::testing::ValuesIn(readCases),
                         [](const ::testing::TestParamInfo<ReadCase>& param) {
                             return std::string(param.param.name);
                         });

// The game reads its archive through the same layer and stops with the size message or the
// missing-file message.
TEST(ReadingTheArchive, GivesTheGamesMessageForEachKindOfFile) {
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.name);
        testing::GameHarness h;
        if (c.setUp(h.host.folder.path()) != h.host.folder.path()) continue;  // not its folder
        bool ended = false;
        try {
            readArchive(h.game.archive, h.game.os.files, h.game.io);
        } catch (const ProgramExit&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.message != nullptr);
        if (c.message == nullptr) continue;
        std::string screen = h.screen().rowText(2) + h.screen().rowText(5);
        EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    }
}

TEST(ReadingAFile, ThatThePermissionsRefuseIsAnAccessError) {
    if (!testing::unprivilegedUser()) GTEST_SKIP() << "no unprivileged user to test with";
    TemporaryFolder work;
    ::chmod(work.path().c_str(), 0755);
    putBytes(archivePath(work.path()), filled(archiveBytes, 1));
    ::chmod(archivePath(work.path()).c_str(), 0);
    int status = testing::asUnprivileged([&] {
        DirectoryFiles files(work.path());
        FileContent content = files.load("ARCHIVE.TSX", archiveBytes + 1);
        return content.fault == FileFault::accessDenied &&
                       files.read("ARCHIVE.TSX", archiveBytes + 1).error == 75
                   ? 0
                   : 1;
    });
    if (status == 125) GTEST_SKIP() << "could not become an unprivileged user";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tessix
