// A games folder as the package makes it, in a temporary folder of the test's own user: the four
// shared files, the empty journal and the lock, each a plain file of that user.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/FileFixtures.h"
#include "platform/files/GamesFolder.h"
#include "platform/files/Journal.h"
#include "platform/headless/Headless.h"

namespace tessix::testing {

class GamesFolderFixture {
public:
    GamesFolderFixture() {
        ::chmod(folder_.path().c_str(), 0755);
        for (const char* name : sharedFileNames) make(name, {});
        make(journalFileName, {});
        make(folderLockFileName, {});
    }
    const std::string& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }
    void make(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        putBytes(file(name), bytes);
        ::chmod(file(name).c_str(), 0664);
    }
    GamesFolderRules rules() const { return {::geteuid(), true, true}; }
    GamesFolder open() const {
        GamesFolderOpening opening = openGamesFolder(path(), rules());
        if (!opening.folder) throw std::runtime_error(opening.problem);
        return std::move(*opening.folder);
    }

private:
    TemporaryFolder folder_;
};

}  // namespace tessix::testing
