/*
 * Holds the archive image in memory and reaches the tables, puzzles and counters of the half in
 * use through archiveBase. readArchive has to fill the image before anything is taken from it. The
 * functions that store, clear, write or bump change the image alone; the file stays as it was.
 */
#include "challenge/Archive.h"

#include <algorithm>

#include "challenge/SharedArchive.h"
#include "console/Failure.h"
#include "console/Input.h"
#include "formats/ArchiveFormat.h"

namespace tessix {

namespace {

[[noreturn]] void archiveNotFound(Io& io) {
    clearScreen(io.console);
    printAt(io.console, 7, 0, 2, 1,
            "Program File => ARCHIVE.TSX Not Found,  See INSTALL section of MANUAL.DOC!");
    endProgram(io, 1);
}

std::uint8_t* fieldAt(ArchiveState& archive, int offset) {
    return archive.archiveImage.data() + archive.archiveBase + offset;
}

const std::uint8_t* fieldAt(const ArchiveState& archive, int offset) {
    return archive.archiveImage.data() + archive.archiveBase + offset;
}

}  // namespace

[[noreturn]] void corruptArchive(Io& io) {
    fatalMessage(io, {"Archive is corrupt!!"});
}

void readArchive(ArchiveState& archive, Files& files, Io& io) {
    ArchiveRead file = readArchiveFile(files);
    checkArchiveRead(file, io);
    archive.archiveImage = file.image;
}

void checkArchiveRead(const ArchiveRead& file, Io& io) {
    switch (file.fault) {
        case ArchiveFault::none:
            return;
        case ArchiveFault::unreadable:
            // Ends the program, so control does not reach the next case.
            archiveNotFound(io);
        case ArchiveFault::wrongSize:
            fatalMessage(io, {"Archive size error!!"});
        case ArchiveFault::unwritable:
            throw RunTimeError{file.error};
        case ArchiveFault::notWaited:
            return;  // the caller tells the player what was not written
    }
}

void loadTopTen(ArchiveState& archive, Io& io, int n) {
    archive.topTen = tableIn(archive.archiveImage, archive.archiveBase, n);
    if (!tableIsSound(archive.archiveImage, archive.archiveBase, n)) corruptArchive(io);
}

void storeTopTen(ArchiveState& archive, int n) {
    putTable(archive.archiveImage, archive.archiveBase, n, archive.topTen);
}

// Empties the ten entries in the image only; archive.topTen keeps its contents until loadTopTen
// runs again.
void clearTopTen(ArchiveState& archive, int n) {
    const auto empty = emptyTopTenEntry();
    for (int i = 1; i <= 10; ++i) {
        std::copy(empty.begin(), empty.end(), fieldAt(archive, topTenEntryOffset(n, i)));
    }
}

std::string readPuzzle(const ArchiveState& archive, int n) {
    // The puzzle is n * n bytes without a terminator, so the string is built from a range: 25
    // bytes for n = 5.
    const std::uint8_t* first = fieldAt(archive, puzzleOffset(n));
    return std::string(first, first + n * n);
}

void writePuzzle(ArchiveState& archive, int n, std::string_view puzzle) {
    // Cuts a longer text to the field, 16 bytes for n = 4, so that it cannot run into the next
    // one; after a shorter text the rest of the field keeps its old bytes.
    std::size_t length = std::min(puzzle.size(), static_cast<std::size_t>(n * n));
    std::copy_n(puzzle.begin(), length, fieldAt(archive, puzzleOffset(n)));
}

void bumpRenewalCounter(ArchiveState& archive, int n) {
    std::uint8_t* field = fieldAt(archive, renewalCounterOffset(n));
    std::uint32_t count = decodeInt32(field);
    // A value that does not fit the counter's range restarts it like a full one.
    if (count == renewalCounterWrap || count >= 0x80000000u) count = 0;
    // A restarted count is stored as 0 + 1 = 1, so a bump never leaves 0 in the field.
    auto bytes = encodeInt32(count + 1);
    std::copy(bytes.begin(), bytes.end(), field);
}

}  // namespace tessix
