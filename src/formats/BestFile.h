// The best files ARC4BEST.TSX, ARC5BEST.TSX and ARC6BEST.TSX: one record per challenge puzzle,
// each followed by CR LF, with no header. A record of size n:
//
//   offset       length  field
//   0            1       mark: '_' as the game writes it, 251 for a solution verified elsewhere
//   1            n*n     the starting position, 128 + the cell value in reading order (the key)
//   1 + n*n      8       the player's name, space-padded
//   9 + n*n      4       score, moves x 1000 + efficiency, least significant byte first
//   13 + n*n     8       time stamp (formats/TimeStamp.h)
//   21 + n*n     rest    the packed moves (puzzle/MovePacking.h), up to CR LF
//
// The score and the stamp are binary and may hold the bytes 13, 10, so the reader takes the
// fixed-width fields by their widths and looks for CR LF only after them; the layout is the one
// the game has always written, so every file it made reads. Bytes that are no record (a file cut
// short, a record of another size, random bytes) are kept as they are and never written over.
// Nothing here touches files: the functions take and give the files' bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessix {

constexpr std::uint8_t bestMarkWritten = '_';
constexpr std::uint8_t bestMarkVerified = 251;
constexpr std::size_t bestNameLength = 8;
// A solution longer than this is not saved.
constexpr std::size_t maxSavedMoves = 10000;
// The largest best file the game and the tool read: far beyond any that play can make (a
// thousand records of the longest solutions are under 4 MiB), so a link to a device or a huge
// file is never read whole.
constexpr std::size_t maxBestFileBytes = 64u << 20;

// The length of a record of size n without its packed moves and line end: 21 + n*n.
constexpr std::size_t bestFixedLength(int n) {
    return 21 + static_cast<std::size_t>(n * n);
}
// Offsets of the fields inside a record of size n.
constexpr std::size_t bestNameOffset(int n) {
    return 1 + static_cast<std::size_t>(n * n);
}
constexpr std::size_t bestScoreOffset(int n) {
    return 9 + static_cast<std::size_t>(n * n);
}
constexpr std::size_t bestStampOffset(int n) {
    return 13 + static_cast<std::size_t>(n * n);
}
constexpr std::size_t bestMovesOffset(int n) {
    return bestFixedLength(n);
}

// "ARC4BEST.TSX" for n = 4; the new content is written to "ARC4BEST.NEW" first.
std::string bestFileName(int n);
std::string bestNewFileName(int n);

struct BestRecord {
    std::uint8_t mark = bestMarkWritten;
    std::string puzzle;  // n*n bytes, 128 + the cell value
    std::string name;    // 8 characters
    std::uint32_t score = 0;
    double timeStamp = 0;
    std::string packedMoves;

    bool verified() const { return mark == bestMarkVerified; }
    friend bool operator==(const BestRecord&, const BestRecord&) = default;
};

// Why a stretch of a file is no record.
enum class BestDamage {
    none,
    badMark,    // the first byte is neither '_' nor 251
    badPuzzle,  // a puzzle byte lies outside 128 .. 128 + n*n
    cutShort,   // the file ends before the fixed fields or before the record's CR LF
};

// One stretch of a best file, in file order: a record, or bytes that are none.
struct BestFileSegment {
    std::size_t offset = 0;  // in the file
    std::size_t length = 0;  // the record's CR LF included
    std::optional<BestRecord> record;
    BestDamage damage = BestDamage::none;  // for a stretch that is no record
    std::size_t damageOffset = 0;          // in the file: the byte that made it none
};

// The segments of a best file of size n. Their bytes, in order, are the whole file. A stretch
// that is no record reaches to the next byte where a record reads, so that the records after a
// damaged one, or after stray bytes, still read.
std::vector<BestFileSegment> readBestFile(std::span<const std::uint8_t> bytes, int n);

// A record with its CR LF.
std::vector<std::uint8_t> encodeBestRecord(const BestRecord& record);

// A record the game can write for size n: mark '_' or 251, n*n puzzle bytes 128 .. 128 + n*n, an
// 8-byte name, and packed moves of codes 179 to 214 and the letters D, L, R, U only.
bool isWritableBestRecord(const BestRecord& record, int n);

enum class BestFileError {
    none,
    badRecord,  // the new record is not writable for this size (isWritableBestRecord)
};

struct BestFileUpdate {
    BestFileError error = BestFileError::none;
    std::vector<std::uint8_t> bytes;  // the new file, when there is no error
    bool replaced = false;            // a record of the same puzzle was replaced in place
    std::size_t damagedBytes = 0;     // bytes of the old file that are no record, kept as they were
};

// The new content of a best file of size n that gets the record: every record of the same puzzle
// is replaced in place and the other records stay in their order; without one, the record goes
// right after the last record (at the end of a sound file). Bytes that are no record are kept as
// they are, where they are, and read as before. An empty old file is a file with no records.
BestFileUpdate withBestRecord(std::span<const std::uint8_t> oldFile, int n,
                              const BestRecord& record);

// The records of a puzzle in a best file of size n, in file order.
std::vector<BestRecord> findBestRecords(std::span<const std::uint8_t> bytes, int n,
                                        std::string_view puzzle);

}  // namespace tessix
