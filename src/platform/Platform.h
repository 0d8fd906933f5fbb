// The small interfaces through which the game reaches the outside world. The real terminal
// implements them with terminfo and the POSIX calls; the headless platform implements them with
// a virtual screen, scripted keys and a virtual clock for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Cells.h"
#include "platform/InputEvent.h"

namespace tessix {

// Monotonic time, in seconds since an arbitrary origin.
using MonoTime = double;

// The PC clock ticks 18.2 times a second: the time of day moves in whole ticks, and the music's
// note lengths are counted in them.
inline constexpr double clockTicksPerSecond = 18.2;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, at the PC clock-tick resolution of 1/18.2 s.
    virtual double secondsSinceMidnight() = 0;
    virtual MonoTime now() = 0;
    // "mm-dd-yyyy" and "hh:mm:ss".
    virtual std::string dateText() = 0;
    virtual std::string timeText() = 0;
};

// The screen and the keyboard share one object: a wait for keys is also the moment when the
// pending output reaches the terminal.
class Terminal {
public:
    virtual ~Terminal() = default;
    // Brings the visible screen up to date with the page.
    virtual void present(const Page& page) = 0;
    // True when the terminal has no colours (or NO_COLOR is set): the game then uses its
    // monochrome colour conversion.
    virtual bool isMonochrome() = 0;
    // Takes the next decoded input event (a key or a mouse press) if one is waiting; never
    // blocks.
    virtual std::optional<InputEvent> pollInput() = 0;
    // Blocks until an event may be waiting or the deadline has come, whichever is first. With no
    // deadline it blocks until input arrives.
    virtual void waitForInput(std::optional<MonoTime> deadline) = 0;
    // A short pause between the steps of a screen transition, so that it stays visible.
    virtual void transitionStep() = 0;
    // Leaves the screen, runs the user's shell interactively, and takes the screen back.
    virtual void runShell() = 0;
    // Sounds the terminal's bell.
    virtual void bell() = 0;
};

// Failures carry the error codes the game's handlers know (53 no such file, 75 access refused,
// 76 no such path, 14 out of memory, ...); any other failure has a code outside that list.
namespace fileError {
constexpr int outOfMemory = 14;
constexpr int badFileName = 64;
constexpr int notFound = 53;
constexpr int badFileMode = 54;  // a device or a pipe where a file should be
constexpr int accessError = 75;
constexpr int pathNotFound = 76;
constexpr int diskFull = 61;
constexpr int deviceError = 57;
// The lock file of a shared file is there but refuses this user, who must then not change the
// file ("permission denied", as the old system called it).
constexpr int lockRefused = 70;
}  // namespace fileError

struct ReadResult {
    int error = 0;  // 0 when the file was read
    std::vector<std::uint8_t> bytes;
};

// A lock on a file's changes, let go when it is destroyed.
class FileHold {
public:
    virtual ~FileHold() = default;
};

struct LockResult {
    int error = 0;  // 0 when the lock is held
    std::unique_ptr<FileHold> hold;
    bool busy = false;  // tryLock only: another program holds it (error 0, no hold)
};

// A file's bytes, read-only, for as long as the object lives: mapped from the file where the
// system can, otherwise a copy.
class FileView {
public:
    virtual ~FileView() = default;
    virtual const std::uint8_t* data() const = 0;
    virtual std::size_t size() const = 0;
};

// Bytes held in memory, seen through the same interface.
class CopiedView : public FileView {
public:
    explicit CopiedView(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::uint8_t* data() const override { return bytes_.data(); }
    std::size_t size() const override { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

struct ViewResult {
    int error = 0;  // 0 when view is set
    std::shared_ptr<const FileView> view;
};

class Files {
public:
    virtual ~Files() = default;
    // Reads a regular file, at most maxBytes of it, so that a caller expecting n bytes asks for
    // n + 1 and sees a longer file as too long without reading it whole. What is no regular file
    // (a device, a pipe, a socket) has no length and reads as empty without a byte being taken
    // from it, so a size check rejects it; a folder is an error.
    virtual ReadResult read(const std::string& name, std::size_t maxBytes) = 0;
    // The same bytes as read, without copying them where the file can be mapped: a large file
    // then costs only the pages that are looked at.
    virtual ViewResult view(const std::string& name, std::size_t maxBytes);
    // Replaces the file as a whole: a temporary file beside it is written, flushed to disk and
    // renamed over the old one, so the old content survives any failure and any kill. A symbolic
    // link stays a link: the file it leads to is replaced. A file with more than one hard link,
    // or one in a folder where no temporary file can be made, is written in place and flushed
    // instead, which keeps its links but can be left half-written by a crash in the middle. The
    // mode is kept, and the owner and group where the system allows. Returns 0 or an error code.
    virtual int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
    // Removes the temporary files that a replace of this file leaves only when it is killed
    // outright (SIGKILL, a power cut): beside the file, and beside the file its link leads to.
    // One that a running replace still uses is left alone. Called at start-up.
    virtual void removeStaleTemporaries(const std::string& name) = 0;
    // Waits for the exclusive lock on the file's changes, which every program that changes the
    // file takes for its whole change: read the file as it is now, change that, replace it, let
    // go. The lock outlives the rename of a replace. One holder may lock several files, always in
    // the same order (ARCHIVE.TSX before a best file), and never one file twice.
    virtual LockResult lock(const std::string& name) = 0;
    // The same lock without waiting for it: busy while another program holds it, so that the
    // caller can wait on its own terms (say so on the screen, let the player give up). Where the
    // files have no such thing, it waits as lock does.
    virtual LockResult tryLock(const std::string& name) { return lock(name); }
    virtual int remove(const std::string& name) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual bool exists(const std::string& name) = 0;
};

inline ViewResult Files::view(const std::string& name, std::size_t maxBytes) {
    ReadResult read = this->read(name, maxBytes);
    ViewResult result{read.error, nullptr};
    if (read.error == 0) result.view = std::make_shared<CopiedView>(std::move(read.bytes));
    return result;
}

class Random {
public:
    virtual ~Random() = default;
    virtual void seed(double secondsSinceMidnight) = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

struct Platform {
    Terminal& terminal;
    Clock& clock;
    Files& files;
    Random& random;
    // The command line: the arguments joined by blanks.
    std::string commandLine;
};

}  // namespace tessix
