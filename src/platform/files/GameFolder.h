// Where the game keeps its files: the Linux form of "the folder the program is started in".
#pragma once

#include <optional>
#include <string>

namespace tessix {

// What the choice looks at.
struct FolderInputs {
    std::optional<std::string> option;       // --dir DIR
    std::optional<std::string> environment;  // TESSIX_DIR, when set and not empty
    bool currentHasArchive = false;          // ARCHIVE.TSX in the current folder
    std::string gamesFolder;                 // the machine's, when the game was built with one
    bool gamesHasArchive = false;
    std::string dataHome;  // XDG_DATA_HOME, when set
    std::string home;      // HOME
};

enum class FolderReason { option, environment, current, games, data };

struct FolderChoice {
    std::string folder;
    FolderReason reason = FolderReason::current;
    // A folder of the player's own data, made on the first start with a new archive.
    bool madeOnFirstStart() const { return reason == FolderReason::data; }
};

// --dir, else TESSIX_DIR, else the current folder when it holds ARCHIVE.TSX, else the games
// folder when it holds one, else ${XDG_DATA_HOME:-~/.local/share}/tessix. A relative
// XDG_DATA_HOME is no setting, as the base-directory rules say.
FolderChoice chooseGameFolder(const FolderInputs& inputs);

// The inputs as this process finds them: its environment and the files.
FolderInputs systemFolderInputs(std::optional<std::string> option, std::string gamesFolder);

// The folder whose files the game uses: where the archive of the chosen folder is a symbolic
// link, the folder of the file it leads to, so that the best files and the lock files lie beside
// the archive they belong to, whichever folder the link stands in. The folder itself otherwise.
std::string filesFolderOf(const std::string& folder);

// Whether the two names lead to one folder, however each is spelled (relative, through links).
bool sameFolder(const std::string& a, const std::string& b);

// Makes the folder and the folders above it (mode 0755 before the umask); true when it is there.
bool makeFolders(const std::string& path);

}  // namespace tessix
