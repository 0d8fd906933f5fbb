// A file with two names is written in place: a read in another process, through either name and
// either way of reading, takes the old content or the new one, never half of each, and the
// program that holds the file's change lock may still read it and write it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/UniqueFd.h"
#include "platform/files/ContentLock.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/headless/Headless.h"

namespace tessix {
namespace {

using testing::filled;
using testing::putBytes;

// How a player's program takes the file's bytes: read copies them, view maps them where it can.
struct Reader {
    const char* name;
    std::function<std::vector<std::uint8_t>(DirectoryFiles&, std::size_t maxBytes)> take;
};

const Reader readers[] = {
    {"Read", [](DirectoryFiles& files,
                std::size_t maxBytes) { return files.read("ARCHIVE.TSX", maxBytes).bytes; }},
    {"View",
     [](DirectoryFiles& files, std::size_t maxBytes) {
         ViewResult result = files.view("ARCHIVE.TSX", maxBytes);
         if (!result.view) return std::vector<std::uint8_t>{};
         return std::vector<std::uint8_t>(result.view->data(),
                                          result.view->data() + result.view->size());
     }},
};

void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.name;
}

// Whether the bytes are one whole file: all 'a' of the old length or all 'b' of the new one.
bool whole(const std::vector<std::uint8_t>& bytes, std::size_t oldLength, std::size_t newLength) {
    if (bytes.empty()) return false;
    const std::uint8_t first = bytes.front();
    const std::size_t length = first == 'a' ? oldLength : first == 'b' ? newLength : 0;
    if (bytes.size() != length) return false;
    for (std::uint8_t byte : bytes) {
        if (byte != first) return false;
    }
    return true;
}

// The archive in one folder and a hard link to it in another, as two players' folders share it.
struct LinkedFolders {
    TemporaryFolder first;
    TemporaryFolder second;
    std::string archive = first.path() + "/ARCHIVE.TSX";
    std::string linked = second.path() + "/ARCHIVE.TSX";
    bool linkMade = false;

    explicit LinkedFolders(std::size_t length) {
        putBytes(archive, filled(length, 'a'));
        linkMade = ::link(archive.c_str(), linked.c_str()) == 0;
    }
};

class ReadingAFileWrittenInPlace : public ::testing::TestWithParam<Reader> {};

// The writer is caught in the middle of its write, half the new bytes in and the old length
// kept: a reader that started meanwhile waits, and takes the new file once the write is done.
TEST_P(ReadingAFileWrittenInPlace, WaitsForAWriteGoingOn) {
    constexpr std::size_t oldLength = 4096;
    constexpr std::size_t newLength = 2048;
    LinkedFolders folders(oldLength);
    ASSERT_TRUE(folders.linkMade);
    UniqueFd writer(::open(folders.archive.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writer);
    ASSERT_EQ(lockContent(writer.get(), F_WRLCK), 0);
    const std::vector<std::uint8_t> half = filled(newLength / 2, 'b');
    ASSERT_EQ(::pwrite(writer.get(), half.data(), half.size(), 0),
              static_cast<ssize_t>(half.size()));

    pid_t child = ::fork();
    if (child == 0) {
        DirectoryFiles files(folders.second.path());
        ::_exit(whole(GetParam().take(files, oldLength + 1), oldLength, newLength) ? 0 : 1);
    }
    // The rest is written only once the reader waits for it (or has read already), however late
    // it starts on a busy machine.
    int raw = 0;
    bool ended = false;
    while (testing::lockWaiters(folders.archive) == 0) {
        if (::waitpid(child, &raw, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::vector<std::uint8_t> rest = filled(newLength - half.size(), 'b');
    ASSERT_EQ(::pwrite(writer.get(), rest.data(), rest.size(), static_cast<off_t>(half.size())),
              static_cast<ssize_t>(rest.size()));
    ASSERT_EQ(::ftruncate(writer.get(), newLength), 0);
    unlockContent(writer.get());
    if (!ended) ::waitpid(child, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "the reader took half a write";
}

// Another program saves the archive over and over through one name while this one reads it
// through the other: every read is one whole file.
TEST_P(ReadingAFileWrittenInPlace, NeverTakesHalfOfAnotherProgramsSave) {
    constexpr std::size_t oldLength = 4 << 20;
    constexpr std::size_t newLength = 2 << 20;
    constexpr int saves = 60;
    LinkedFolders folders(oldLength);
    ASSERT_TRUE(folders.linkMade);
    pid_t writer = ::fork();
    if (writer == 0) {
        DirectoryFiles files(folders.first.path(), [](int) { return 0; });
        for (int round = 0; round < saves; ++round) {
            const bool old = round % 2 == 1;
            if (files.save("ARCHIVE.TSX", filled(old ? oldLength : newLength, old ? 'a' : 'b')) !=
                FileFault::none) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    DirectoryFiles files(folders.second.path());
    int reads = 0;
    int torn = 0;
    int raw = 0;
    // At least a few reads, and then as many as the saves leave time for.
    while (reads < 5 || ::waitpid(writer, &raw, WNOHANG) != writer) {
        if (!whole(GetParam().take(files, oldLength + 1), oldLength, newLength)) ++torn;
        ++reads;
    }
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "a save failed";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(testing::lstatOf(folders.archive).st_nlink, 2u) << "the link was split";
}

INSTANTIATE_TEST_SUITE_P(Files, ReadingAFileWrittenInPlace, ::testing::ValuesIn(readers),
                         [](const auto& reader) { return std::string(reader.param.name); });

// The program that holds the change lock reads the file again and writes it in place: its own
// lock leaves both alone (the child is stopped by an alarm if they wait for it).
TEST(ReadingAFileWrittenInPlace, UnderTheProgramsOwnChangeLock) {
    LinkedFolders folders(960);
    ASSERT_TRUE(folders.linkMade);
    int status = testing::inChild([&] {
        ::alarm(20);
        DirectoryFiles files(folders.second.path());
        std::unique_ptr<FileLock> held = files.lockFile("ARCHIVE.TSX");
        if (!held->held()) return 1;
        if (files.load("ARCHIVE.TSX", 961).bytes != filled(960, 'a')) return 2;
        if (files.save("ARCHIVE.TSX", filled(960, 'b')) != FileFault::none) return 3;
        if (files.load("ARCHIVE.TSX", 961).bytes != filled(960, 'b')) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: no lock, 2: first read, 3: save, 4: read after; 142: it waited";
    EXPECT_TRUE(testing::bytesOf(folders.archive) == filled(960, 'b')) << "the save was lost";
}

}  // namespace
}  // namespace tessix
