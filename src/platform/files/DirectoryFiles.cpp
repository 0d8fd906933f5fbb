/*
 * Carries out the Files operations on names inside one folder: each name is joined to the folder,
 * handed to the file helpers or the system, and the outcome turned into the game's error code.
 * load, save and lockFile keep the fault itself, and read, replace and lock are built on them, so
 * both sets of callers get the same behaviour. Locks are handed over as owned objects.
 */
#include "platform/files/DirectoryFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/FilePaths.h"
#include "platform/files/FileReplace.h"
#include "platform/files/MappedFile.h"

namespace tessix {

namespace {

// Has to be called straight after the failed system call, before anything else can change errno.
int lastErrorCode() {
    return gameErrorCode(faultFor(errno));
}

}  // namespace

DirectoryFiles::DirectoryFiles(std::string folder, FlushFile flush)
    : folder_(std::move(folder)), flush_(std::move(flush)) {}

std::string DirectoryFiles::path(const std::string& name) const {
    return joinPath(folder_, name);
}

FileContent DirectoryFiles::load(const std::string& name, std::size_t maxBytes) {
    return readFile(path(name), maxBytes);
}

ReadResult DirectoryFiles::read(const std::string& name, std::size_t maxBytes) {
    FileContent content = load(name, maxBytes);
    ReadResult result;
    // A device or pipe counts as an empty file here: error 0 and no bytes, although gameErrorCode
    // has a code for this fault.
    if (content.fault == FileFault::notRegular) return result;  // no length: empty
    result.error = gameErrorCode(content.fault);
    if (result.error == 0) result.bytes = std::move(content.bytes);
    return result;
}

ViewResult DirectoryFiles::view(const std::string& name, std::size_t maxBytes) {
    MappedContent content = mapFile(path(name), maxBytes);
    ViewResult result;
    if (content.fault == FileFault::notRegular) {  // no length: empty, as read gives it
        // An empty view rather than a null one, so that a result without an error can be used
        // without a further test.
        result.view = std::make_shared<CopiedView>(std::vector<std::uint8_t>{});
        return result;
    }
    result.error = gameErrorCode(content.fault);
    if (result.error == 0) result.view = std::move(content.view);
    return result;
}

FileFault DirectoryFiles::save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return replaceFile(path(name), bytes, flush_);
}

int DirectoryFiles::replace(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return gameErrorCode(save(name, bytes));
}

void DirectoryFiles::removeStaleTemporaries(const std::string& name) {
    removeStaleTemporariesOf(path(name));
}

std::unique_ptr<FileLock> DirectoryFiles::lockFile(const std::string& name) {
    return std::make_unique<FileLock>(path(name));
}

LockResult DirectoryFiles::lock(const std::string& name) {
    std::unique_ptr<FileLock> held = lockFile(name);
    // The code is taken from the lock before it is destroyed on return.
    if (!held->held()) return {gameErrorCode(held->fault()), nullptr};
    return {0, std::move(held)};
}

LockResult DirectoryFiles::tryLock(const std::string& name) {
    // With false the constructor opens the files but does not take the lock; attempt then tries
    // once without waiting.
    auto attempt = std::make_unique<FileLock>(path(name), 0, false);
    // attempt returns false only when another holds the lock. That is no error, so the code stays
    // 0 and the last field tells it.
    if (!attempt->attempt()) return {0, nullptr, true};
    // attempt also returns true when locking failed for good, so held has to tell success from a
    // fault.
    if (!attempt->held()) return {gameErrorCode(attempt->fault()), nullptr};
    return {0, std::move(attempt)};
}

int DirectoryFiles::remove(const std::string& name) {
    // The temporary path lives until the whole expression ends, so freeing it cannot disturb errno
    // before lastErrorCode reads it.
    return ::unlink(path(name).c_str()) == 0 ? 0 : lastErrorCode();
}

int DirectoryFiles::rename(const std::string& from, const std::string& to) {
    return ::rename(path(from).c_str(), path(to).c_str()) == 0 ? 0 : lastErrorCode();
}

bool DirectoryFiles::exists(const std::string& name) {
    struct stat info {};
    // stat follows links, so a link to nothing counts as missing, as does a file that cannot be
    // reached for any other reason. A folder counts as existing.
    return ::stat(path(name).c_str(), &info) == 0;
}

}  // namespace tessix
