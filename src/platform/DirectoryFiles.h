// Files in one folder of the real file system (the current directory for the game).
#pragma once

#include <memory>
#include <string>

#include "platform/FileFault.h"
#include "platform/FileLock.h"
#include "platform/FileRead.h"
#include "platform/Platform.h"

namespace tessix {

class DirectoryFiles : public Files {
public:
    explicit DirectoryFiles(std::string folder = ".");
    ReadResult read(const std::string& name, std::size_t maxBytes) override;
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    void removeStaleTemporaries(const std::string& name) override;
    LockResult lock(const std::string& name) override;
    int remove(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    bool exists(const std::string& name) override;

    // The same as read and replace, with the fault itself, for messages that name it.
    FileContent load(const std::string& name, std::size_t maxBytes);
    FileFault save(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::unique_ptr<FileLock> lockFile(const std::string& name);

    const std::string& folder() const { return folder_; }

private:
    std::string path(const std::string& name) const;
    std::string folder_;
};

}  // namespace tessix
