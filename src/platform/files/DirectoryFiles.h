// Files in one folder of the real file system: the game's folder, a tool's, the solver's cache.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileLock.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"

namespace tessix {

class DirectoryFiles : public Files {
public:
    // Files are replaced with the given flush (see replaceFile).
    explicit DirectoryFiles(std::string folder = ".", FlushFile flush = flushToDisk);
    ReadResult read(const std::string& name, std::size_t maxBytes) override;
    ViewResult view(const std::string& name, std::size_t maxBytes) override;
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    void removeStaleTemporaries(const std::string& name) override;
    LockResult lock(const std::string& name) override;
    LockResult tryLock(const std::string& name) override;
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
    FlushFile flush_;
};

}  // namespace tessix
