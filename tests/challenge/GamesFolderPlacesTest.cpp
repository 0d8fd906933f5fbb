// Two games of two players taking places in the games folder at the same moment: both places
// are kept, in their order, each written in place through the journal under the folder's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "challenge/SharedArchive.h"
#include "formats/ArchiveFormat.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/GamesFolderFiles.h"
#include "platform/files/GamesFolderFixture.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GamesFolderFixture;

TEST(GamesFolderPlaces, TwoGamesAtOnceKeepBothPlaces) {
    GamesFolderFixture games;
    const std::vector<std::uint8_t> start = testing::freshArchiveBytes();
    games.make("ARCHIVE.TSX", start);
    const std::string puzzle(start.begin() + puzzleOffset(4), start.begin() + puzzleOffset(4) + 16);

    // The test holds the folder's lock while both games ask for it, so their changes meet.
    const int lock = ::open(games.file(".tessix.lock").c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(lock, F_SETLK, &whole), 0);
    auto game = [&](const char* name, std::int32_t score) {
        pid_t child = ::fork();
        if (child == 0) {
            GamesFolderFiles files(games.open());
            PlaceClaim claim{0, 4, puzzle, {name, score}, [] { return std::nullopt; }};
            ::_exit(takePlace(files, claim).place > 0 ? 0 : 1);
        }
        return child;
    };
    pid_t ann = game("ANN     ", 2100);
    pid_t bob = game("BOB     ", 2050);
    int waiting = 0;
    for (int k = 0; k < 6000 && waiting < 2; ++k) {
        waiting = testing::lockWaiters(games.file(".tessix.lock"));
        if (waiting < 2) ::usleep(5000);
    }
    EXPECT_EQ(waiting, 2) << "both games wait for the lock";
    whole.l_type = F_UNLCK;
    ::fcntl(lock, F_SETLK, &whole);
    ::close(lock);
    for (pid_t child : {ann, bob}) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::uint8_t> file = testing::bytesOf(games.file("ARCHIVE.TSX"));
    ASSERT_EQ(file.size(), 960u);
    auto entry = [&](int place) {
        const std::uint8_t* at = file.data() + topTenEntryOffset(4, place);
        return std::string(at, at + 8) + " " + std::to_string(decodeInt32(at + 8));
    };
    EXPECT_EQ(entry(1), "ANN      2100");
    EXPECT_EQ(entry(2), "BOB      2050");
    EXPECT_EQ(entry(3), "NO NAME  32767000");
}

}  // namespace
}  // namespace tessix
