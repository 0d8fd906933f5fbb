// The files of the games folder, reached only through the descriptors opened at start-up. Every
// change is a transaction under the folder's one lock, which no player can open: repair from the
// journal, the file read as it is now, the change written through the journal in place. The files
// are never replaced, so that every running game keeps reaching the same files, and nobody but
// root ever owns them.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"
#include "platform/files/GamesFolder.h"
#include "platform/files/Journal.h"

namespace tessix {

class GamesFolderFiles : public Files {
public:
    // The flush follows each step of a change (see Journal.h); a test passes one that stops the
    // program in the middle.
    explicit GamesFolderFiles(GamesFolder folder, FlushFile flush = flushToDisk);
    ~GamesFolderFiles() override = default;
    GamesFolderFiles(const GamesFolderFiles&) = delete;
    GamesFolderFiles& operator=(const GamesFolderFiles&) = delete;

    ReadResult read(const std::string& name, std::size_t maxBytes) override;
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
    // Nothing is left behind by a kill but the journal, which every lock repairs from.
    void removeStaleTemporaries(const std::string& name) override;
    // The folder's lock, one for all its files: a holder that locks the archive and then a best
    // file holds it once, and lets go when the last hold ends.
    LockResult lock(const std::string& name) override;
    // The same without waiting: busy while another game holds the folder's lock.
    LockResult tryLock(const std::string& name) override;
    // The folder holds its four files and nothing else, which stay.
    int remove(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    bool exists(const std::string& name) override;

    // The same as read and replace, with the fault itself.
    FileContent load(const std::string& name, std::size_t maxBytes);
    FileFault save(const std::string& name, const std::vector<std::uint8_t>& bytes);

    const std::string& path() const { return folder_.path; }

private:
    class Hold;
    // Takes the folder's lock, or one more hold of it; with wait false, busy is set instead of
    // waiting while another game holds it.
    FileFault acquire(bool wait = true, bool* busy = nullptr);
    void release();
    JournalFiles journalFiles() const;

    GamesFolder folder_;
    FlushFile flush_;
    int holds_ = 0;
};

}  // namespace tessix
