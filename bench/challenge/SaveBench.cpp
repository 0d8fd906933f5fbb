// What a place's save costs on a disk: the transaction of a player's own folder (lock, read, the
// atomic replace through a temporary file) beside the one of the games folder (its one lock,
// read, the journal, the file in place, the journal cleared), each with its flushes, in the same
// run on the same disk, rounds taken in turn so that a busy moment hits both alike.
//
// Usage: tessix-save-bench [FOLDER] [ROUNDS] [SAVES]
// FOLDER is where the two test folders are made (by default the current one, so the build's
// disk); every round makes SAVES saves of a 960-byte archive with each and times them.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/DirectoryFiles.h"
#include "platform/files/GamesFolder.h"
#include "platform/files/GamesFolderFiles.h"
#include "platform/files/Journal.h"
#include "support/Median.h"

namespace {

using namespace tessix;
namespace fs = std::filesystem;

void makeFile(const fs::path& path, std::size_t bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'a');
    ::chmod(path.c_str(), mode);
}

// One save as a place makes it: the lock, the file as it is now, the new content.
double timedSaves(Files& files, int saves) {
    std::vector<std::uint8_t> bytes(960);
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < saves; ++k) {
        LockResult lock = files.lock("ARCHIVE.TSX");
        ReadResult now = files.read("ARCHIVE.TSX", 961);
        bytes[static_cast<std::size_t>(k) % bytes.size()] ^= 1;
        if (lock.error != 0 || now.error != 0 || files.replace("ARCHIVE.TSX", bytes) != 0) {
            std::fprintf(stderr, "tessix-save-bench: a save failed\n");
            std::exit(1);
        }
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count() / saves;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path base = argc > 1 ? argv[1] : ".";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int saves = argc > 3 ? std::atoi(argv[3]) : 50;
    if (rounds < 1 || saves < 1) {
        std::fprintf(stderr, "Usage: tessix-save-bench [FOLDER] [ROUNDS] [SAVES]\n");
        return 2;
    }
    const fs::path own =
        fs::absolute(base) / ("tessix-save-bench-own-" + std::to_string(::getpid()));
    const fs::path games =
        fs::absolute(base) / ("tessix-save-bench-games-" + std::to_string(::getpid()));
    fs::create_directories(own);
    fs::create_directories(games);
    ::chmod(games.c_str(), 0755);
    makeFile(own / "ARCHIVE.TSX", 960, 0644);
    for (const char* name : sharedFileNames) makeFile(games / name, 960, 0664);
    makeFile(games / journalFileName, 0, 0664);
    makeFile(games / folderLockFileName, 0, 0660);

    DirectoryFiles ownFiles(own.string());
    // The test folder is this user's, on the way the system's own folders: checked as the game
    // checks the built-in one, with this user for root.
    GamesFolderOpening opening = openGamesFolder(games.string(), {::geteuid(), false, true});
    if (!opening.folder) {
        std::fprintf(stderr, "tessix-save-bench: %s\n", opening.problem.c_str());
        return 1;
    }
    GamesFolderFiles gamesFiles(std::move(*opening.folder));
    std::vector<double> replaced;
    std::vector<double> journaled;
    for (int round = 0; round < rounds; ++round) {
        replaced.push_back(timedSaves(ownFiles, saves));
        journaled.push_back(timedSaves(gamesFiles, saves));
    }
    fs::remove_all(own);
    fs::remove_all(games);
    const double a = bench::median(replaced);
    const double b = bench::median(journaled);
    std::printf("atomic replace (player's folder): %.3f ms per save\n", a);
    std::printf("in place through the journal (games folder): %.3f ms per save\n", b);
    std::printf("ratio: %.2f (the games folder's target: at most 2)\n", b / a);
    return 0;
}
