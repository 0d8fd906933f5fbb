// Where the game keeps its files, for each combination the player can meet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/GameFolder.h"

namespace tessix {
namespace {

// Checks how the game's folder is chosen and how folders are recognised and followed. The choice
// is tested as a table of inputs, each with the folder and the reason expected. The comparison of
// folders and the search for the archive's real place work on folders made under the system's
// temporary one, named with the process id so that runs side by side do not meet. Both of these
// tests change the working directory, which the whole process shares, and put it back before they
// delete their folders.
struct FolderCase {
    const char* name;
    FolderInputs inputs;
    std::string folder;
    FolderReason reason;
};

const std::string games = "/var/games/tessix";

// The two flags say whether an archive is there, so the rows can use paths that need not exist.
FolderInputs with(std::optional<std::string> option, std::optional<std::string> environment,
                  bool currentHasArchive, std::string gamesFolder, bool gamesHasArchive,
                  std::string dataHome = "") {
    // The home folder is the same in every row, which is why the rows without a usable data home
    // expect /home/ann/.local/share/tessix.
    return {std::move(option), std::move(environment), currentHasArchive, std::move(gamesFolder),
            gamesHasArchive,   std::move(dataHome),    "/home/ann"};
}

class GameFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameFolder, IsTheFirstThatApplies) {
    const FolderCase& c = GetParam();
    FolderChoice choice = chooseGameFolder(c.inputs);
    EXPECT_EQ(choice.folder, c.folder);
    EXPECT_EQ(choice.reason, c.reason);
    // Only the data folder is one the game makes for itself; the other reasons must answer false.
    EXPECT_EQ(choice.madeOnFirstStart(), c.reason == FolderReason::data);
}

// Rows for an early choice leave the later ones available as well, so they prove the order: the
// first has option, environment and both archives and must give /srv/t. An absolute data home gets
// the game's name added, /data/ann to /data/ann/tessix, while the relative "data" is passed over
// for the home folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameFolder,
    ::testing::Values(
        FolderCase{"OptionBeforeAll", with("/srv/t", "/env", true, games, true), "/srv/t",
                   FolderReason::option},
        FolderCase{"OptionWithoutArchiveStill", with("empty", std::nullopt, true, games, true),
                   "empty", FolderReason::option},
        FolderCase{"EnvironmentBeforeTheCurrentFolder",
                   with(std::nullopt, "/env", true, games, true), "/env",
                   FolderReason::environment},
        FolderCase{"CurrentFolderWithAnArchive",
                   with(std::nullopt, std::nullopt, true, games, true), ".", FolderReason::current},
        FolderCase{"GamesFolderWithAnArchive", with(std::nullopt, std::nullopt, false, games, true),
                   games, FolderReason::games},
        FolderCase{"GamesFolderWithoutAnArchive",
                   with(std::nullopt, std::nullopt, false, games, false),
                   "/home/ann/.local/share/tessix", FolderReason::data},
        FolderCase{"BuiltWithoutAGamesFolder", with(std::nullopt, std::nullopt, false, "", false),
                   "/home/ann/.local/share/tessix", FolderReason::data},
        FolderCase{"DataHomeSet", with(std::nullopt, std::nullopt, false, "", false, "/data/ann"),
                   "/data/ann/tessix", FolderReason::data},
        FolderCase{"RelativeDataHomeIsNoSetting",
                   with(std::nullopt, std::nullopt, false, "", false, "data"),
                   "/home/ann/.local/share/tessix", FolderReason::data}),
    [](const auto& test) { return std::string(test.param.name); });

// The games folder is known by what it is, not by how its name is spelled: the game started in
// it, or given it through a link, must still take the group for it.
TEST(SameFolder, IsTheFolderHoweverItIsNamed) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("tessix-samefolder-" + std::to_string(::getpid()));
    fs::create_directories(root / "games");
    fs::create_directories(root / "other");
    fs::create_directory_symlink(root / "games", root / "link");
    const std::string gamesFolder = (root / "games").string();
    EXPECT_TRUE(sameFolder(gamesFolder, gamesFolder + "/"));
    EXPECT_TRUE(sameFolder((root / "link").string(), gamesFolder));
    // Goes through other and back out, so the text differs although the folder is the same.
    EXPECT_TRUE(sameFolder((root / "other" / ".." / "games").string(), gamesFolder));
    EXPECT_FALSE(sameFolder((root / "other").string(), gamesFolder));
    // A folder that does not exist is no match, and asking about it must not throw.
    EXPECT_FALSE(sameFolder((root / "missing").string(), gamesFolder));
    const fs::path before = fs::current_path();
    fs::current_path(root / "games");
    // Holds only while the working directory is the games folder itself.
    EXPECT_TRUE(sameFolder(".", gamesFolder));
    fs::current_path(before);
    fs::remove_all(root);
}

// The best files and the lock files go beside the archive itself: where the chosen folder's
// archive is a symbolic link (or a chain of them), in the folder of the file it leads to.
TEST(FilesFolder, IsWhereTheArchiveLinkLeads) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("tessix-filesfolder-" + std::to_string(::getpid()));
    fs::create_directories(root / "plain");
    fs::create_directories(root / "player");
    fs::create_directories(root / "shared" / "deep");
    fs::create_directories(root / "chain");
    std::ofstream(root / "plain" / "ARCHIVE.TSX") << "x";
    std::ofstream(root / "shared" / "deep" / "ARCHIVE.TSX") << "x";
    fs::create_symlink("../shared/deep/ARCHIVE.TSX", root / "player" / "ARCHIVE.TSX");
    fs::create_symlink("../player/ARCHIVE.TSX", root / "chain" / "ARCHIVE.TSX");
    const std::string r = root.string();
    EXPECT_EQ(filesFolderOf(r + "/plain"), r + "/plain");
    // The target's folder is joined to the link's folder as it stands, without resolving the "..":
    // player plus ../shared/deep.
    EXPECT_EQ(filesFolderOf(r + "/player"), r + "/player/../shared/deep");
    // Each link of the chain adds its own step: chain/../player first, then ../shared/deep from
    // there.
    EXPECT_EQ(filesFolderOf(r + "/chain"), r + "/chain/../player/../shared/deep");
    EXPECT_EQ(filesFolderOf(r + "/missing"), r + "/missing") << "no archive: the folder itself";
    const fs::path before = fs::current_path();
    fs::current_path(root / "player");
    // For "." no "./" is put in front, and the result is good only as long as the working
    // directory stays the same.
    EXPECT_EQ(filesFolderOf("."), "../shared/deep") << "relative to the folder started in";
    fs::current_path(before);
    fs::remove_all(root);
}

}  // namespace
}  // namespace tessix
