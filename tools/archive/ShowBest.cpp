// tessix-archive show-best: a best file for a person, record by record, with every damaged part
// named by its byte offset.
#include <algorithm>
#include <cctype>
#include <ostream>

#include "ArchiveTool.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "puzzle/MovePacking.h"

namespace tessix::archivetool {

namespace {

// The unpacked moves take one letter each, so a solution of 142 moves prints as lines of 60, 60
// and 22.
constexpr std::size_t movesPerLine = 60;

// Gives the number, and the character too where it is printable ASCII: 65 becomes "byte 65 ('A')",
// 200 only "byte 200".
std::string byteText(std::uint8_t byte) {
    std::string text = "byte " + std::to_string(byte);
    if (byte >= 32 && byte < 127) text += " ('" + std::string(1, static_cast<char>(byte)) + "')";
    return text;
}

void showPuzzle(const std::string& puzzle, int n, std::ostream& out) {
    out << "  Puzzle:\n";
    showPuzzleRows(reinterpret_cast<const std::uint8_t*>(puzzle.data()), n, out);
}

// The offset is that of the name's first byte in the file, so adding an index into the name gives
// a file offset. Each bad byte shows as '?', but only the first one is named.
void showName(const std::string& name, std::size_t offset, std::ostream& out) {
    std::string shown;
    std::optional<std::size_t> bad;
    for (std::size_t k = 0; k < name.size(); ++k) {
        auto ch = static_cast<std::uint8_t>(name[k]);
        bool fine = isNameCharacter(ch);
        shown += fine ? static_cast<char>(ch) : '?';
        if (!fine && !bad) bad = k;
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    // Trailing spaces are already gone here, so a name of nothing but spaces prints as "(none)". A
    // '?' is not trimmed, so a damaged name still shows something.
    out << "  Name:      " << (shown.empty() ? "(none)" : shown);
    if (bad) {
        // The byte comes from the name itself, because the shown text already holds '?' in its
        // place.
        out << "   damaged: " << byteText(static_cast<std::uint8_t>(name[*bad])) << " at offset "
            << offset + *bad << " is no letter, digit or space";
    }
    out << "\n";
}

// The score packs two numbers: 52097 is 52 moves at 97 % efficiency. The validity check comes
// first, so a damaged score is printed raw and not taken apart.
void showResult(std::uint32_t score, std::size_t offset, std::ostream& out) {
    out << "  Result:    ";
    if (isValidScore(score)) {
        out << score / 1000 << (score / 1000 == 1 ? " move" : " moves") << " at " << score % 1000
            << " % efficiency\n";
    } else {
        out << "damaged: the score " << score << " at offset " << offset
            << " is no moves (1 to 32767) x 1000 + efficiency (0 to 100)\n";
    }
}

void showStamp(double stamp, std::size_t offset, std::ostream& out) {
    out << "  Saved:     ";
    // The printed line depends on timeStampText, while showRecord counts damage with
    // splitTimeStamp. Both must refuse the same stamps, or the count disagrees with the lines
    // above it.
    if (auto text = timeStampText(stamp)) {
        out << *text << "\n";
    } else {
        out << "damaged: the time stamp at offset " << offset << " holds no date and time\n";
    }
}

// Returns false when the moves are damaged.
bool showMoves(const BestRecord& record, std::size_t offset, std::ostream& out) {
    out << "  Solution:  ";
    if (auto bad = findBadPackedCharacter(record.packedMoves)) {
        out << "damaged: " << byteText(static_cast<std::uint8_t>(record.packedMoves[*bad]))
            << " at offset " << offset + *bad
            << " is no move code; the game says \"Corrupt Best file!!\" when it replays it\n";
        return false;
    }
    // The result is dereferenced unchecked, which relies on the search for a bad character above
    // having returned already for moves that cannot be unpacked.
    std::string moves = *unpackMoves(record.packedMoves);
    out << moves.size() << (moves.size() == 1 ? " move" : " moves");
    std::uint32_t scored = record.score / 1000;
    // A score cannot count past maxScoreMoves, so a solution of that length or longer with the
    // score at the limit is no mismatch.
    bool capped = scored == maxScoreMoves && moves.size() >= maxScoreMoves;
    // With 50 unpacked moves and a score of 52097 this adds "(the result says 52)". It is a remark
    // only: the function still returns true and the record does not count as damaged.
    if (isValidScore(record.score) && moves.size() != scored && !capped) {
        out << " (the result says " << scored << ")";
    }
    out << "\n";
    for (std::size_t k = 0; k < moves.size(); k += movesPerLine) {
        out << "    " << moves.substr(k, movesPerLine) << "\n";
    }
    return true;
}

// Returns the number of damaged fields.
int showRecord(const BestFileSegment& segment, int number, int n, std::ostream& out) {
    // The segment must hold a record; showBestFile calls this only after testing for one.
    const BestRecord& record = *segment.record;
    // The last offset is inclusive, hence the - 1: a record of 200 bytes at offset 100 is bytes
    // 100 to 299.
    out << "\nRecord " << number << ", bytes " << segment.offset << " to "
        << segment.offset + segment.length - 1 << ": "
        << (record.verified() ? "verified" : "not verified") << "\n";
    showPuzzle(record.puzzle, n, out);
    int damaged = 0;
    showName(record.name, segment.offset + bestNameOffset(n), out);
    // This repeats the test showName makes for its output. A name counts as one damaged field
    // however many bad bytes it has, so one record adds at most four: name, result, stamp and
    // moves.
    damaged += std::all_of(record.name.begin(), record.name.end(),
                           [](char ch) { return isNameCharacter(static_cast<std::uint8_t>(ch)); })
                   ? 0
                   : 1;
    showResult(record.score, segment.offset + bestScoreOffset(n), out);
    damaged += isValidScore(record.score) ? 0 : 1;
    showStamp(record.timeStamp, segment.offset + bestStampOffset(n), out);
    damaged += splitTimeStamp(record.timeStamp) ? 0 : 1;
    damaged += showMoves(record, segment.offset + bestMovesOffset(n), out) ? 0 : 1;
    return damaged;
}

// For segments without a record. The first two cases read the byte at damageOffset, so for them
// the offset must lie inside the file.
std::string damageText(const BestFileSegment& segment, const std::vector<std::uint8_t>& bytes,
                       int n) {
    switch (segment.damage) {
        case BestDamage::badMark:
            return byteText(bytes[segment.damageOffset]) + " at offset " +
                   std::to_string(segment.damageOffset) + " is no record mark ('_' or byte 251)";
        case BestDamage::badPuzzle:
            return byteText(bytes[segment.damageOffset]) + " at offset " +
                   std::to_string(segment.damageOffset) + " is no cell of a size " +
                   std::to_string(n) + " puzzle (128 to " + std::to_string(128 + n * n) + ")";
        // These go on to the text below, which takes the offset as the file's end and so reads no
        // byte there.
        case BestDamage::cutShort:
        case BestDamage::none:
            break;
    }
    return "the file ends at offset " + std::to_string(segment.damageOffset) +
           " before the record does (it is cut short)";
}

}  // namespace

// The size a file's name gives: ARC4BEST.TSX, ARC5BEST.NEW and the like, in either case.
std::optional<int> bestFileSizeFromName(const std::string& name) {
    std::string upper = name;
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    // The length test must come first: it makes positions 3 to 7 valid for the comparisons and for
    // the digit read below. Position 3 is left out of the comparisons because it holds the size.
    if (upper.size() < 8 || upper.compare(0, 3, "ARC") != 0 || upper.compare(4, 4, "BEST") != 0) {
        return std::nullopt;
    }
    // After the eight characters comes either nothing or an extension: ARC4BEST and ARC4BEST.OLD
    // pass, ARC4BESTS does not.
    if (upper.size() > 8 && upper[8] != '.') return std::nullopt;
    int n = upper[3] - '0';
    // This also turns away characters that are no digits: 'A' gives 17.
    if (n < 4 || n > 6) return std::nullopt;
    return n;
}

// The one size whose records make up the whole file, or nullopt.
std::optional<int> bestFileSizeFromContent(const std::vector<std::uint8_t>& bytes) {
    std::optional<int> found;
    for (int n : challengeSizes) {
        auto segments = readBestFile(bytes, n);
        // all_of is true for an empty range, so without the first test a file with no segments
        // would seem to fit each size.
        bool whole = !segments.empty() && std::all_of(segments.begin(), segments.end(),
                                                      [](const auto& s) { return s.record; });
        if (!whole) continue;
        // A file that reads whole at two sizes is ambiguous, and no size is better than a guess.
        if (found) return std::nullopt;
        found = n;
    }
    return found;
}

// The size is sought in name, while path serves only for messages. The findings go to out and the
// closing summary to err; any damage makes the status statusFailed.
int showBestFile(const std::string& path, const std::string& name,
                 const std::vector<std::uint8_t>& bytes, std::ostream& out, std::ostream& err) {
    std::optional<int> size = bestFileSizeFromName(name);
    bool named = size.has_value();
    if (!size) size = bestFileSizeFromContent(bytes);
    if (!size && !bytes.empty()) {
        err << "tessix-archive: cannot tell the puzzle size of " << path
            << " from its name or its records; best files are named ARC4BEST.TSX, ARC5BEST.TSX "
               "and ARC6BEST.TSX.\n";
        return statusFailed;
    }
    // Only an empty file gets here without a size. The 4 merely lets readBestFile run, since the
    // function returns before a size is printed.
    int n = size.value_or(4);
    std::vector<BestFileSegment> segments = readBestFile(bytes, n);
    auto records = std::count_if(segments.begin(), segments.end(),
                                 [](const BestFileSegment& s) { return s.record.has_value(); });
    out << path << ": ";
    if (bytes.empty()) {
        out << "empty, no records\n";
        return statusOk;
    }
    out << "best solutions of size " << n << (named ? "" : " (told by its records)") << ", "
        << records << (records == 1 ? " record, " : " records, ") << bytes.size() << " bytes\n";
    // Only records advance number, so a damaged stretch between two records leaves no gap in the
    // numbering.
    int damaged = 0, number = 0;
    for (const BestFileSegment& segment : segments) {
        if (segment.record) {
            damaged += showRecord(segment, ++number, n, out);
            continue;
        }
        // A stretch without a record counts as one damaged part, whatever its length.
        ++damaged;
        out << "\nBytes " << segment.offset << " to " << segment.offset + segment.length - 1
            << ": no record, damaged: " << damageText(segment, bytes, n)
            << ". The game keeps these bytes as they are.\n";
    }
    if (damaged > 0) {
        err << "tessix-archive: " << path << " has " << damaged
            << (damaged == 1 ? " damaged part" : " damaged parts") << "; see above.\n";
        return statusFailed;
    }
    return statusOk;
}

}  // namespace tessix::archivetool
