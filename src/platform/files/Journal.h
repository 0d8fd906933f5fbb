// The journal of the games folder's files: a change in place first puts the new content, its
// length and its checksum in the journal and flushes it, then writes the file and flushes it, then
// clears the journal. Whatever step a crash or a kill cuts short, the file is then either as it
// was (the journal not yet whole: nothing of the file was touched) or can be finished from the
// journal (whole: the content is there to be written again).
//
// The journal's bytes: a header of 32 bytes, then the content.
//   0  "TSXJRNL1"
//   8  sequence number, 64 bits, least significant byte first; one more for every change
//  16  the file changed: 0 ARCHIVE.TSX, 1 to 3 ARC4BEST.TSX to ARC6BEST.TSX, or 0xFFFFFFFF when
//      the journal is clear
//  20  the content's length, 32 bits
//  24  the content's CRC-32 (the one of zlib and of PNG)
//  28  the CRC-32 of bytes 0 to 27
// An empty journal (as the package makes it) is a clear one with sequence number 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/FileFault.h"
#include "platform/files/FileReplace.h"

namespace tessix {

// The files of the games folder, in the order of their ids in the journal.
inline constexpr std::array<const char*, 4> sharedFileNames = {"ARCHIVE.TSX", "ARC4BEST.TSX",
                                                               "ARC5BEST.TSX", "ARC6BEST.TSX"};
inline constexpr const char* journalFileName = ".tessix.journal";
inline constexpr const char* folderLockFileName = ".tessix.lock";
// The id of a name among sharedFileNames, or nullopt.
std::optional<std::uint32_t> sharedFileId(const std::string& name);

inline constexpr std::size_t journalHeaderSize = 32;
inline constexpr std::uint32_t noFile = 0xFFFFFFFF;

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// What a journal's first 32 bytes say.
struct JournalHeader {
    bool valid = false;  // empty, or a header whose own checksum holds
    std::uint64_t sequence = 0;
    std::uint32_t file = noFile;
    std::uint32_t length = 0;
    std::uint32_t checksum = 0;
};
JournalHeader parseJournalHeader(std::span<const std::uint8_t> bytes);

// What a journal's bytes say.
struct JournalState {
    bool valid = false;  // an empty journal, or a whole header (and content, when pending)
    std::uint64_t sequence = 0;
    std::uint32_t file = noFile;  // the file whose new content it holds, when valid and pending
    std::vector<std::uint8_t> content;
    bool pending() const { return valid && file != noFile; }
};
JournalState parseJournal(std::span<const std::uint8_t> bytes);

// The header and content of a pending change, and the header of a clear journal.
std::vector<std::uint8_t> pendingJournal(std::uint64_t sequence, std::uint32_t file,
                                         std::span<const std::uint8_t> content);
std::vector<std::uint8_t> clearJournal(std::uint64_t sequence);

// The whole of an open file, read from its start (pread: the descriptor's offset stays).
struct DescriptorRead {
    FileFault fault = FileFault::none;
    std::vector<std::uint8_t> bytes;
    std::uint64_t length = 0;  // the file's length, which may be more than maxBytes
};
DescriptorRead readDescriptor(int fd, std::size_t maxBytes);

// The steps of a change, each followed by the flush: the journal written, the file written, the
// journal cleared. A test passes a flush that fails or stops the program at a step.
struct JournalFiles {
    int journal = -1;
    std::array<int, 4> files{-1, -1, -1, -1};
};

// Finishes the change a pending journal holds and clears it; a journal that is not whole is only
// cleared (the file was not touched yet). The caller holds the folder's lock.
FileFault repairFromJournal(const JournalFiles& files, const FlushFile& flush);

// Writes the file in place through the journal. The caller holds the folder's lock and has
// repaired. Room for the new length is taken before the file is touched, so that a full disk
// leaves the file as it was.
FileFault writeThroughJournal(const JournalFiles& files, std::uint32_t file,
                              std::span<const std::uint8_t> bytes, const FlushFile& flush);

// The file as a reader without the lock may take it: the journal read before and after the
// file; when neither holds a change of this file and the sequence is the same, the file is
// whole; when one holds a whole change of it, that is the content; otherwise it is read again,
// a moment later. For programs that may read the folder but not lock it.
DescriptorRead readBesideJournal(int journal, int fileFd, std::uint32_t file, std::size_t maxBytes);

}  // namespace tessix
