// The games folder as the game opens it at start-up and changes it: only the files the package
// made, reached without a link; one lock for all of them, which a player's locks on the files he
// can open do not touch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/GamesFolderFiles.h"
#include "platform/files/GamesFolderFixture.h"
#include "platform/files/WaitingChild.h"

namespace tessix {
namespace {

using testing::bytesOf;
using testing::filled;
using testing::GamesFolderFixture;
using testing::inChild;
using testing::WaitingChild;

struct OpeningCase {
    const char* name;
    std::function<void(const GamesFolderFixture&)> spoil;
    std::string named;  // the path the message names
    std::string says;
};

class GamesFolderOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(GamesFolderOpening, RefusesWhatThePackageDidNotMakeAndNamesIt) {
    const OpeningCase& c = GetParam();
    GamesFolderFixture games;
    c.spoil(games);
    const std::string named = c.named.empty() ? games.path() : games.file(c.named);
    tessix::GamesFolderOpening opening = openGamesFolder(games.path(), games.rules());
    EXPECT_FALSE(opening.folder.has_value());
    EXPECT_NE(opening.problem.find(named), std::string::npos) << opening.problem;
    EXPECT_NE(opening.problem.find(c.says), std::string::npos) << opening.problem;
    EXPECT_NE(opening.problem.find("reinstall"), std::string::npos) << opening.problem;
}

void linkInPlaceOf(const GamesFolderFixture& games, const std::string& name) {
    const std::string elsewhere = games.file("elsewhere");
    std::filesystem::rename(games.file(name), elsewhere);
    std::filesystem::create_symlink(elsewhere, games.file(name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamesFolderOpening,
    ::testing::Values(
        OpeningCase{"MissingBestFile",
                    [](const auto& g) { std::filesystem::remove(g.file("ARC5BEST.TSX")); },
                    "ARC5BEST.TSX", "is missing"},
        OpeningCase{"MissingJournal",
                    [](const auto& g) { std::filesystem::remove(g.file(".tessix.journal")); },
                    ".tessix.journal", "is missing"},
        OpeningCase{"ArchiveThroughALink", [](const auto& g) { linkInPlaceOf(g, "ARCHIVE.TSX"); },
                    "ARCHIVE.TSX", "symbolic link"},
        OpeningCase{"LockThroughALink", [](const auto& g) { linkInPlaceOf(g, ".tessix.lock"); },
                    ".tessix.lock", "symbolic link"},
        OpeningCase{"ArchiveWithASecondName",
                    [](const auto& g) {
                        std::filesystem::create_hard_link(g.file("ARCHIVE.TSX"), g.file("x"));
                    },
                    "ARCHIVE.TSX", "more than one name"},
        OpeningCase{"BestFileEverybodyMayWrite",
                    [](const auto& g) { ::chmod(g.file("ARC4BEST.TSX").c_str(), 0666); },
                    "ARC4BEST.TSX", "every user"},
        OpeningCase{"PipeInPlaceOfAFile",
                    [](const auto& g) {
                        std::filesystem::remove(g.file("ARC6BEST.TSX"));
                        ::mkfifo(g.file("ARC6BEST.TSX").c_str(), 0664);
                    },
                    "ARC6BEST.TSX", "not a regular file"},
        OpeningCase{"FolderTheGroupMayWrite",
                    [](const auto& g) { ::chmod(g.path().c_str(), 02775); }, "",
                    "may be changed by users other than root"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GamesFolderOpening, TakesNoLinkOnTheWayToTheFolder) {
    GamesFolderFixture games;
    const std::string link = games.path() + "-link";
    std::filesystem::create_directory_symlink(games.path(), link);
    tessix::GamesFolderOpening opening = openGamesFolder(link, games.rules());
    std::filesystem::remove(link);
    EXPECT_FALSE(opening.folder.has_value());
    EXPECT_NE(opening.problem.find("symbolic link"), std::string::npos) << opening.problem;

    // Opened, every descriptor is closed on exec: none reaches the shell of Ctrl+End.
    GamesFolder folder = games.open();
    for (int fd : {folder.folder.get(), folder.lock.get(), folder.journal.get(),
                   folder.files[0].get(), folder.files[3].get()}) {
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << fd;
    }
}

// The files stay where they were opened: a folder renamed and another put at its name after the
// start changes nothing the game writes.
TEST(GamesFolderFiles, WriteTheFilesOpenedAtTheStartWhateverTheNameLeadsToLater) {
    GamesFolderFixture games;
    GamesFolderFiles files(games.open());
    const std::string moved = games.path() + "-moved";
    std::filesystem::rename(games.path(), moved);
    std::filesystem::create_directory(games.path());
    ASSERT_EQ(files.replace("ARC4BEST.TSX", filled(100, 'n')), 0);
    EXPECT_EQ(bytesOf(moved + "/ARC4BEST.TSX"), filled(100, 'n'));
    EXPECT_TRUE(std::filesystem::is_empty(games.path()));
    std::filesystem::remove(games.path());
    std::filesystem::rename(moved, games.path());
    // Nothing but the four files is there to write, remove or rename.
    EXPECT_NE(files.replace("MANUAL.DOC", filled(3, 'm')), 0);
    EXPECT_NE(files.remove("ARCHIVE.TSX"), 0);
    EXPECT_TRUE(files.exists("ARC6BEST.TSX"));
    EXPECT_FALSE(files.exists("ARC6BEST.NEW"));
}

// A player may open every file of the folder for reading and lock it: the lock of the changes
// is on a file he cannot open, so the save goes on.
TEST(GamesFolderFiles, AReadLockOnEveryFileAPlayerCanOpenHoldsUpNoSave) {
    GamesFolderFixture games;
    games.make("ARCHIVE.TSX", filled(960, 'o'));
    // Holds the locks until the test is done: a save they hold up fails the test.
    WaitingChild player([&](const std::function<void()>& readyThenWait) {
        for (const char* name : {"ARCHIVE.TSX", "ARC4BEST.TSX", ".tessix.journal"}) {
            int fd = ::open(games.file(name).c_str(), O_RDONLY);
            struct flock shared {};
            shared.l_type = F_RDLCK;
            shared.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &shared) != 0) return 1;
            struct flock mine {};
            mine.l_type = F_RDLCK;
            mine.l_whence = SEEK_SET;
            if (::fcntl(fd, F_OFD_SETLK, &mine) != 0) return 1;
        }
        readyThenWait();
        return 0;
    });
    ASSERT_TRUE(player.ready());
    GamesFolderFiles files(games.open());
    {
        LockResult tried = files.tryLock("ARCHIVE.TSX");
        EXPECT_FALSE(tried.busy) << "the player's locks hold the folder's lock";
        EXPECT_EQ(tried.error, 0);
    }
    EXPECT_EQ(files.replace("ARCHIVE.TSX", filled(960, 'n')), 0);
    EXPECT_EQ(files.replace("ARC4BEST.TSX", filled(70, 'b')), 0);
    EXPECT_EQ(player.finish(), 0);
    EXPECT_EQ(bytesOf(games.file("ARCHIVE.TSX")), filled(960, 'n'));
    EXPECT_EQ(bytesOf(games.file("ARC4BEST.TSX")), filled(70, 'b'));
}

// Another game in the middle of its save: the lock is busy for this one, which may then wait
// for it (the game says so on the screen meanwhile) and saves on what the other wrote.
TEST(GamesFolderFiles, AnotherGamesSaveKeepsTheLockBusyUntilItIsDone) {
    GamesFolderFixture games;
    games.make("ARCHIVE.TSX", filled(960, 'o'));
    // Told to go on once the test saw the lock busy.
    WaitingChild other([&](const std::function<void()>& readyThenWait) {
        GamesFolderFiles theirs(games.open());
        LockResult held = theirs.lock("ARCHIVE.TSX");
        readyThenWait();
        return held.error == 0 && theirs.replace("ARCHIVE.TSX", filled(960, 't')) == 0 ? 0 : 1;
    });
    ASSERT_TRUE(other.ready());
    GamesFolderFiles files(games.open());
    LockResult tried = files.tryLock("ARC4BEST.TSX");
    EXPECT_TRUE(tried.busy) << "one lock for every file of the folder";
    EXPECT_FALSE(tried.hold);
    other.go();
    LockResult mine = files.lock("ARCHIVE.TSX");
    ASSERT_EQ(mine.error, 0);
    EXPECT_EQ(files.read("ARCHIVE.TSX", 961).bytes, filled(960, 't'));
    // The same lock for every file of the folder, held once by one holder.
    LockResult best = files.tryLock("ARC4BEST.TSX");
    ASSERT_EQ(best.error, 0);
    EXPECT_FALSE(best.busy);
    EXPECT_EQ(files.replace("ARC4BEST.TSX", filled(5, 'b')), 0);
    best.hold.reset();
    EXPECT_EQ(other.finish(), 0);
    // Still held after the inner hold went: a third process may not take it.
    EXPECT_EQ(inChild([&] {
                  int fd = ::open(games.file(".tessix.lock").c_str(), O_RDWR);
                  struct flock whole {};
                  whole.l_type = F_WRLCK;
                  whole.l_whence = SEEK_SET;
                  return ::fcntl(fd, F_SETLK, &whole) == 0 ? 1 : 0;
              }),
              0);
}

// A game stopped in the middle of its save (its player may stop it at any moment) holds the lock
// for as long as it stays stopped: another game's read neither waits for it nor takes the half-
// written file, but the whole new content the journal already holds.
TEST(GamesFolderFiles, AReadWaitsForNoStoppedSaveAndTakesNoHalfOfIt) {
    GamesFolderFixture games;
    games.make("ARCHIVE.TSX", filled(960, 'o'));
    // Held until the test is done: a read that waits for it fails the test.
    WaitingChild stopped([&](const std::function<void()>& readyThenWait) {
        GamesFolderFiles theirs(games.open());
        LockResult held = theirs.lock("ARCHIVE.TSX");
        readyThenWait();
        return held.error == 0 ? 0 : 1;
    });
    ASSERT_TRUE(stopped.ready());
    // Where the stopped save is: the journal whole, the archive written up to a third.
    games.make(journalFileName, pendingJournal(7, 0, filled(960, 'n')));
    std::vector<std::uint8_t> half = filled(960, 'o');
    std::fill(half.begin(), half.begin() + 320, 'n');
    games.make("ARCHIVE.TSX", half);
    GamesFolderFiles files(games.open());
    EXPECT_EQ(files.read("ARCHIVE.TSX", 961).bytes, filled(960, 'n'));
    // Read while the other still held the lock, not once it let go.
    EXPECT_TRUE(files.tryLock("ARCHIVE.TSX").busy);
    EXPECT_EQ(stopped.finish(), 0);
}

}  // namespace
}  // namespace tessix
