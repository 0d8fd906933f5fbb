/*
 * Reads, searches and updates best files held in memory. readBestFile cuts the bytes into segments
 * without gaps, trying readSegment at each position and gathering what does not read into damaged
 * stretches. withBestRecord copies those segments to a new file with one record put in, and
 * findBestRecords picks out the matching ones. A LineEnds object shared by all attempts of one
 * reading keeps the search for line ends from starting over at each byte.
 */
#include "formats/BestFile.h"

#include <algorithm>

#include "formats/TimeStamp.h"

namespace tessix {

namespace {

constexpr std::uint8_t cr = 13;
constexpr std::uint8_t lf = 10;
constexpr int puzzleByteOffset = 128;

std::uint32_t decodeScore(const std::uint8_t* bytes) {
    return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void appendScore(std::vector<std::uint8_t>& out, std::uint32_t score) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(score >> (8 * k)));
}

bool isMarkByte(std::uint8_t byte) {
    return byte == bestMarkWritten || byte == bestMarkVerified;
}

bool isPuzzleByte(std::uint8_t byte, int n) {
    return byte >= puzzleByteOffset && byte <= puzzleByteOffset + n * n;
}

bool isPackedByte(std::uint8_t byte) {
    return (byte >= 179 && byte <= 214) || byte == 'D' || byte == 'L' || byte == 'R' || byte == 'U';
}

// The first CR LF at or after a position, for positions that only grow: each byte is looked at
// once however often the reader asks.
class LineEnds {
public:
    explicit LineEnds(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // The position of the CR, or the file's length when there is none.
    std::size_t from(std::size_t position) {
        // No line end lies between start_ and found_, so the last answer holds for any position in
        // that range. When none was found, found_ is the file's length and later positions are
        // answered at once.
        if (searched_ && position <= found_ && position >= start_) return found_;
        start_ = position;
        found_ = bytes_.size();
        // The bound leaves room for the LF, so a lone CR as the last byte is not taken for a line
        // end.
        for (std::size_t k = position; k + 1 < bytes_.size(); ++k) {
            if (bytes_[k] == cr && bytes_[k + 1] == lf) {
                found_ = k;
                break;
            }
        }
        searched_ = true;
        return found_;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool searched_ = false;
    std::size_t start_ = 0;
    std::size_t found_ = 0;
};

// The record that starts at offset p, or the segment's damage when there is none there.
BestFileSegment readSegment(std::span<const std::uint8_t> bytes, std::size_t p, int n,
                            LineEnds& lineEnds) {
    BestFileSegment segment;
    segment.offset = p;
    // Leaves the length at 0, as the extent of the damage is known only once readBestFile has
    // found the next record.
    auto damaged = [&segment](BestDamage damage, std::size_t at) {
        segment.damage = damage;
        segment.damageOffset = at;
        return segment;
    };
    const std::size_t fixed = bestFixedLength(n);
    // Reads a byte at once, so p must lie inside the file; both callers' loops see to that.
    if (!isMarkByte(bytes[p])) return damaged(BestDamage::badMark, p);
    // The puzzle bytes that are present are checked before the length, so a short stretch with a
    // wrong byte is reported as badPuzzle and not as cutShort.
    const std::size_t puzzleEnd = std::min(bytes.size(), p + bestNameOffset(n));
    for (std::size_t k = p + 1; k < puzzleEnd; ++k) {
        if (!isPuzzleByte(bytes[k], n)) return damaged(BestDamage::badPuzzle, k);
    }
    // The 2 is for CR LF: a record of size 4 has 37 fixed bytes and needs at least 39, with no
    // packed moves at all.
    if (bytes.size() - p < fixed + 2) return damaged(BestDamage::cutShort, bytes.size());
    const std::size_t lineEnd = lineEnds.from(p + fixed);
    if (lineEnd == bytes.size()) return damaged(BestDamage::cutShort, bytes.size());

    const std::uint8_t* at = bytes.data() + p;
    BestRecord record;
    record.mark = at[0];
    record.puzzle.assign(at + 1, at + bestNameOffset(n));
    record.name.assign(at + bestNameOffset(n), at + bestScoreOffset(n));
    record.score = decodeScore(at + bestScoreOffset(n));
    record.timeStamp = decodeTimeStamp(at + bestStampOffset(n));
    record.packedMoves.assign(at + fixed, bytes.data() + lineEnd);
    segment.record = std::move(record);
    // For size 4 at offset 0 with 10 packed bytes, the CR is at 47 and the length is 49, which
    // puts the next segment just after the LF.
    segment.length = lineEnd + 2 - p;
    return segment;
}

}  // namespace

std::string bestFileName(int n) {
    return "ARC" + std::to_string(n) + "BEST.TSX";
}

std::string bestNewFileName(int n) {
    return "ARC" + std::to_string(n) + "BEST.NEW";
}

std::vector<BestFileSegment> readBestFile(std::span<const std::uint8_t> bytes, int n) {
    std::vector<BestFileSegment> segments;
    LineEnds lineEnds(bytes);
    std::size_t p = 0;
    while (p < bytes.size()) {
        BestFileSegment segment = readSegment(bytes, p, n, lineEnds);
        if (segment.record) {
            p += segment.length;
            segments.push_back(std::move(segment));
            continue;
        }
        // Bytes that are no record reach to the next byte where a record starts, so that a record
        // after a damaged one, or after stray bytes, still reads.
        std::size_t end = p + 1;
        while (end < bytes.size() && !readSegment(bytes, end, n, lineEnds).record) ++end;
        // The length is at least 1, so the outer loop moves on. The segment keeps the damage found
        // at its first byte; the record that ended the search is read again in the next turn.
        segment.length = end - p;
        segments.push_back(std::move(segment));
        p = end;
    }
    return segments;
}

// Writes the fields as they are, without checking widths; withBestRecord calls
// isWritableBestRecord first, as a name of another length would shift all fields after it.
std::vector<std::uint8_t> encodeBestRecord(const BestRecord& record) {
    std::vector<std::uint8_t> out;
    out.reserve(1 + record.puzzle.size() + bestNameLength + 4 + timeStampSize +
                record.packedMoves.size() + 2);
    out.push_back(record.mark);
    out.insert(out.end(), record.puzzle.begin(), record.puzzle.end());
    out.insert(out.end(), record.name.begin(), record.name.end());
    appendScore(out, record.score);
    auto stamp = encodeTimeStamp(record.timeStamp);
    out.insert(out.end(), stamp.begin(), stamp.end());
    out.insert(out.end(), record.packedMoves.begin(), record.packedMoves.end());
    out.push_back(cr);
    out.push_back(lf);
    return out;
}

// The packed codes exclude 13 and 10, so the moves cannot hold the line end that closes the
// record. Empty moves pass, and score and stamp are not tested. Chars are cast to bytes because a
// signed char would make codes from 128 up negative.
bool isWritableBestRecord(const BestRecord& record, int n) {
    auto byte = [](char ch) { return static_cast<std::uint8_t>(ch); };
    return n > 0 && isMarkByte(record.mark) &&
           record.puzzle.size() == static_cast<std::size_t>(n * n) &&
           std::all_of(record.puzzle.begin(), record.puzzle.end(),
                       [&](char ch) { return isPuzzleByte(byte(ch), n); }) &&
           record.name.size() == bestNameLength &&
           std::all_of(record.packedMoves.begin(), record.packedMoves.end(),
                       [&](char ch) { return isPackedByte(byte(ch)); });
}

BestFileUpdate withBestRecord(std::span<const std::uint8_t> oldFile, int n,
                              const BestRecord& record) {
    BestFileUpdate update;
    if (!isWritableBestRecord(record, n)) {
        // On this error the bytes stay empty, so the caller must look at error before writing
        // them.
        update.error = BestFileError::badRecord;
        return update;
    }
    const std::vector<std::uint8_t> encoded = encodeBestRecord(record);
    const std::vector<BestFileSegment> segments = readBestFile(oldFile, n);
    std::vector<std::uint8_t>& out = update.bytes;
    out.reserve(oldFile.size() + encoded.size());
    std::size_t afterLastRecord = 0;
    for (const BestFileSegment& segment : segments) {
        // There is no stop at the first match: if the old file holds the puzzle twice, both places
        // get the new record.
        if (segment.record && segment.record->puzzle == record.puzzle) {
            out.insert(out.end(), encoded.begin(), encoded.end());
            update.replaced = true;
            continue;
        }
        if (!segment.record) update.damagedBytes += segment.length;
        auto first = oldFile.begin() + static_cast<std::ptrdiff_t>(segment.offset);
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(segment.length));
        // A position in the new bytes, not in the old file. With one record of 49 bytes and 3
        // stray bytes it is 49, so the new record goes between them; with no record it stays 0 and
        // the new one comes first. Put after a stretch without a line end, the new record could be
        // read as part of it.
        if (segment.record) afterLastRecord = out.size();
    }
    if (!update.replaced) {
        // After the last record: what follows it is no record and stays as it was, after the new
        // one, where it reads as before.
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(afterLastRecord), encoded.begin(),
                   encoded.end());
    }
    return update;
}

std::vector<BestRecord> findBestRecords(std::span<const std::uint8_t> bytes, int n,
                                        std::string_view puzzle) {
    std::vector<BestRecord> found;
    for (BestFileSegment& segment : readBestFile(bytes, n)) {
        if (segment.record && segment.record->puzzle == puzzle) {
            // The segments are a temporary of this loop, so the record can be moved out instead of
            // copied.
            found.push_back(std::move(*segment.record));
        }
    }
    return found;
}

}  // namespace tessix
