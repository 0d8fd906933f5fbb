// Files in one folder of the real file system (the current directory for the game).
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tessix {

class DirectoryFiles : public Files {
public:
    explicit DirectoryFiles(std::string folder = ".");
    ReadResult read(const std::string& name) override;
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    int remove(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    bool exists(const std::string& name) override;

    const std::string& folder() const { return folder_; }

private:
    std::string path(const std::string& name) const;
    std::string folder_;
};

// The game's error code for a failed system call.
int errorCodeFor(int errnoValue);

}  // namespace tessix
