/*
 * Serves the games folder's four files through descriptors that stay open, with one record lock
 * for all of them. A name is first turned into an id; then acquire takes the lock or counts one
 * more hold, and the outermost acquire repairs from the journal before it succeeds. An acquire
 * that gained a hold is followed by a Hold object, whose destructor calls release, and holds_
 * decides when the lock really goes. Saves wait for the lock; loads do not, and read beside the
 * journal when it is taken.
 */
#include "platform/files/GamesFolderFiles.h"

#include <fcntl.h>

#include "platform/files/RecordLock.h"

namespace tessix {

class GamesFolderFiles::Hold : public FileHold {
public:
    // Takes no hold itself: it adopts the one acquire has just counted, so making one without that
    // would give back another holder's.
    explicit Hold(GamesFolderFiles& files) : files_(files) {}
    ~Hold() override { files_.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    GamesFolderFiles& files_;
};

GamesFolderFiles::GamesFolderFiles(GamesFolder folder, FlushFile flush)
    : folder_(std::move(folder)), flush_(std::move(flush)) {}

JournalFiles GamesFolderFiles::journalFiles() const {
    JournalFiles files;
    files.journal = folder_.journal.get();
    // The descriptors are only lent, folder_ still owns them; index k is the file's id in the
    // journal.
    for (std::size_t k = 0; k < files.files.size(); ++k) files.files[k] = folder_.files[k].get();
    return files;
}

FileFault GamesFolderFiles::acquire(bool wait, bool* busy) {
    // Record locks belong to the process and do not nest, so one unlock would end them for every
    // holder. Hence the count: lock makes it 1, a save inside it 2 and then 1 again, and the lock
    // goes at 0.
    if (holds_ > 0) {
        ++holds_;
        return FileFault::none;
    }
    const int error = setRecordLock(folder_.lock.get(), wait ? F_SETLKW : F_SETLK, F_WRLCK, 0, 0);
    // POSIX allows either errno for a lock held elsewhere. No hold is counted here although the
    // result is none, so the caller must look at busy before it makes a Hold.
    if (!wait && (error == EAGAIN || error == EACCES)) {
        *busy = true;
        return FileFault::none;
    }
    if (error != 0) return faultFor(error);
    // Counted before the repair, so that the release after a failed one finds 1 and really
    // unlocks.
    holds_ = 1;
    // Whatever a kill left half done is finished before anything is read or written.
    if (FileFault fault = repairFromJournal(journalFiles(), flush_); fault != FileFault::none) {
        release();
        return fault;
    }
    return FileFault::none;
}

void GamesFolderFiles::release() {
    if (holds_ > 0 && --holds_ == 0) setRecordLock(folder_.lock.get(), F_SETLK, F_UNLCK, 0, 0);
}

LockResult GamesFolderFiles::tryLock(const std::string& name) {
    if (!sharedFileId(name)) return {gameErrorCode(FileFault::accessDenied), nullptr};
    bool busy = false;
    if (FileFault fault = acquire(false, &busy); fault != FileFault::none) {
        return {gameErrorCode(fault), nullptr};
    }
    if (busy) return {0, nullptr, true};
    return {0, std::make_unique<Hold>(*this)};
}

LockResult GamesFolderFiles::lock(const std::string& name) {
    if (!sharedFileId(name)) return {gameErrorCode(FileFault::accessDenied), nullptr};
    if (FileFault fault = acquire(); fault != FileFault::none) {
        return {gameErrorCode(fault), nullptr};
    }
    return {0, std::make_unique<Hold>(*this)};
}

FileContent GamesFolderFiles::load(const std::string& name, std::size_t maxBytes) {
    FileContent content;
    const std::optional<std::uint32_t> id = sharedFileId(name);
    if (!id) {
        content.fault = FileFault::notFound;
        return content;
    }
    // Read under the lock, after the repair: never half a write. The lock is not waited for:
    // a player may stop his own game while it holds it, and every other game would then hang
    // at its next read with no word and no way out. While another game holds it the file is
    // read beside the journal instead, as a reader without the lock reads it.
    bool busy = false;
    if (FileFault fault = acquire(false, &busy); fault != FileFault::none) {
        content.fault = fault;
        return content;
    }
    if (busy) {
        DescriptorRead read =
            readBesideJournal(folder_.journal.get(), folder_.files[*id].get(), *id, maxBytes);
        content.fault = read.fault;
        content.length = read.length;
        content.bytes = std::move(read.bytes);
        return content;
    }
    // Made only after the busy case has returned, where there would be no hold to give back.
    Hold hold(*this);
    DescriptorRead read = readDescriptor(folder_.files[*id].get(), maxBytes);
    content.fault = read.fault;
    content.length = read.length;
    content.bytes = std::move(read.bytes);
    return content;
}

ReadResult GamesFolderFiles::read(const std::string& name, std::size_t maxBytes) {
    FileContent content = load(name, maxBytes);
    ReadResult result;
    result.error = gameErrorCode(content.fault);
    if (result.error == 0) result.bytes = std::move(content.bytes);
    return result;
}

FileFault GamesFolderFiles::save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::optional<std::uint32_t> id = sharedFileId(name);
    if (!id) return FileFault::accessDenied;
    if (FileFault fault = acquire(); fault != FileFault::none) return fault;
    // Lives until writeThroughJournal has returned, so the lock covers every step up to the
    // clearing of the journal.
    Hold hold(*this);
    return writeThroughJournal(journalFiles(), *id, bytes, flush_);
}

int GamesFolderFiles::replace(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return gameErrorCode(save(name, bytes));
}

void GamesFolderFiles::removeStaleTemporaries(const std::string&) {}

int GamesFolderFiles::remove(const std::string& name) {
    return sharedFileId(name) ? gameErrorCode(FileFault::accessDenied)
                              : gameErrorCode(FileFault::notFound);
}

int GamesFolderFiles::rename(const std::string&, const std::string&) {
    return gameErrorCode(FileFault::accessDenied);
}

bool GamesFolderFiles::exists(const std::string& name) {
    // Answered from the list of names alone, without a look at the disk.
    return sharedFileId(name).has_value();
}

}  // namespace tessix
