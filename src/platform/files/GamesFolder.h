// The folder all the players of a machine share, opened once at start-up while the games group
// is held: afterwards only these descriptors reach it, so that no later spelling of its path, no
// link a player makes and no change of the group can lead the game anywhere else.
#pragma once

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>

#include "platform/UniqueFd.h"

namespace tessix {

struct GamesFolder {
    std::string path;  // for messages only
    UniqueFd folder;
    UniqueFd lock;     // .tessix.lock, the one lock of the folder (not opened read-only)
    UniqueFd journal;  // .tessix.journal
    std::array<UniqueFd, 4> files;  // ARCHIVE.TSX, ARC4BEST.TSX, ARC5BEST.TSX, ARC6BEST.TSX
};

// How the folder is reached and what its files must be.
struct GamesFolderRules {
    uid_t owner = 0;  // of the folder and its files: root, as the package makes them
    // Every folder on the way opened by itself, no link followed, each owned by root (or the
    // owner) and writable by nobody else unless sticky; for the built-in path. When false the
    // path is followed as the system follows it (the administrator's own spelling, for
    // tessix-archive), and only the folder itself and its files are checked.
    bool checkWholePath = true;
    bool writable = true;  // false: the files opened for reading, the lock not at all
};

struct GamesFolderOpening {
    std::optional<GamesFolder> folder;
    // Otherwise what is wrong, in words for the player: the file named, and what to do.
    std::string problem;
};

// Opens the folder and every file of it the game changes, each without following a link and
// closed on exec, each checked by fstat: a regular file, one link, the owner's, not writable by
// every user.
GamesFolderOpening openGamesFolder(const std::string& path, const GamesFolderRules& rules = {});

}  // namespace tessix
