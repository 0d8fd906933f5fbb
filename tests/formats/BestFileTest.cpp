// The best files' records: the layout byte for byte, the reader, and the new content when a
// first place is saved, for sound and for damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "formats/BestFile.h"
#include "formats/TimeStamp.h"

namespace tessix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A shuffle of the values 128 to 128 + n * n - 1, each once, as a puzzle has to hold them; for n =
// 4 that is 128 to 143. The fixed seed gives the same puzzle whenever a test asks for it again.
std::string puzzleOf(int n, unsigned seed) {
    std::string puzzle(static_cast<std::size_t>(n * n), '\0');
    for (int k = 0; k < n * n; ++k)
        puzzle[static_cast<std::size_t>(k)] = static_cast<char>(128 + k);
    std::mt19937 random(seed);
    std::shuffle(puzzle.begin(), puzzle.end(), random);
    return puzzle;
}

// The name is passed already padded to its 8 characters. The score packs two numbers, moves * 1000
// + percent, so 123087 is 123 moves at 87 %. The mark keeps its default, which encodes as '_' and
// reads as not verified.
BestRecord recordOf(const std::string& puzzle, const char* name, std::uint32_t score,
                    std::string packed = "\xBB\xBB\xCDLL") {
    BestRecord record;
    record.puzzle = puzzle;
    record.name = name;
    record.score = score;
    record.timeStamp = makeTimeStamp(3, 15, 1994, 14, 5, 33);
    record.packedMoves = std::move(packed);
    return record;
}

// Records follow one another with no header and no separator but their own CR LF, so a file is the
// plain joining of its encoded records.
Bytes fileOf(std::initializer_list<BestRecord> records) {
    Bytes bytes;
    for (const BestRecord& record : records) {
        Bytes encoded = encodeBestRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

std::vector<BestRecord> recordsIn(const Bytes& bytes, int n) {
    std::vector<BestRecord> records;
    for (const BestFileSegment& segment : readBestFile(bytes, n)) {
        if (segment.record) records.push_back(*segment.record);
    }
    return records;
}

// The segments lie end to end and cover the file.
void expectSegmentsCover(const Bytes& bytes, int n) {
    std::size_t at = 0;
    for (const BestFileSegment& segment : readBestFile(bytes, n)) {
        EXPECT_EQ(segment.offset, at);
        // An empty segment would not disturb the running offset, so it has to be ruled out on its
        // own.
        EXPECT_GT(segment.length, 0u);
        at += segment.length;
    }
    EXPECT_EQ(at, bytes.size());
}

// The new file is the old one with the encoded record put in at one place.
void expectOldBytesKept(const Bytes& oldFile, const Bytes& newFile, const BestRecord& record) {
    Bytes encoded = encodeBestRecord(record);
    // Checked first, since std::mismatch below may read as many bytes of the new file as the old
    // one has.
    ASSERT_EQ(newFile.size(), oldFile.size() + encoded.size());
    auto mismatch = std::mismatch(oldFile.begin(), oldFile.end(), newFile.begin());
    auto at = static_cast<std::size_t>(mismatch.first - oldFile.begin());
    // The record may begin with the bytes that followed it: find where it lies.
    bool found = false;
    // The record cannot start after the first difference, but it can start before it. With old
    // bytes AB and the record AC put in front, the new file ACAB first differs at 1 while the
    // record starts at 0. A start counts only when cutting the record out there gives back the old
    // file.
    for (std::size_t start = 0; start <= at && !found; ++start) {
        Bytes rest(newFile.begin(), newFile.end());
        if (!std::equal(encoded.begin(), encoded.end(),
                        rest.begin() + static_cast<std::ptrdiff_t>(start))) {
            continue;
        }
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(start),
                   rest.begin() + static_cast<std::ptrdiff_t>(start + encoded.size()));
        found = rest == oldFile;
    }
    EXPECT_TRUE(found) << "the old bytes are not all kept in order";
}

TEST(BestFile, RecordLayoutIsByteForByte) {
    const int n = 5;
    BestRecord record = recordOf(puzzleOf(n, 1), "ANN     ", 123087);
    Bytes bytes = encodeBestRecord(record);
    // Mark, puzzle, name, score, time stamp, packed moves and CR LF: 53 bytes. The part before the
    // moves has a fixed length for a given size, 46 bytes for n = 5 and 37 for n = 4.
    ASSERT_EQ(bytes.size(), 1u + 25 + 8 + 4 + 8 + 5 + 2);
    EXPECT_EQ(bytes[0], '_');
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 26), record.puzzle);
    EXPECT_EQ(std::string(bytes.begin() + 26, bytes.begin() + 34), "ANN     ");
    // 123087 = 0x0001E0CF
    EXPECT_EQ(Bytes(bytes.begin() + 34, bytes.begin() + 38), (Bytes{0xCF, 0xE0, 0x01, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 38, bytes.begin() + 46),
              (Bytes{0, 168, 187, 237, 11, 239, 134, 66}));
    EXPECT_EQ(std::string(bytes.begin() + 46, bytes.end()), "\xBB\xBB\xCDLL\r\n");
    EXPECT_EQ(bestFixedLength(n), 46u);
    EXPECT_EQ(bestFileName(5), "ARC5BEST.TSX");
    EXPECT_EQ(bestNewFileName(5), "ARC5BEST.NEW");

    std::vector<BestRecord> read = recordsIn(bytes, n);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], record);
    EXPECT_FALSE(read[0].verified());
}

// The record being replaced stands in the middle, so removing it and adding the new one at the end
// would fail here.
TEST(BestFile, TheRecordOfTheSamePuzzleIsReplacedInPlaceAndANewOneAdded) {
    const int n = 5;
    BestRecord a = recordOf(puzzleOf(n, 1), "ANN     ", 123087);
    BestRecord b = recordOf(puzzleOf(n, 2), "BOB     ", 200050, "UU");
    b.mark = bestMarkVerified;
    BestRecord c = recordOf(puzzleOf(n, 3), "CY      ", 300001, "");
    const Bytes old = fileOf({a, b, c});

    BestRecord better = recordOf(b.puzzle, "DEE     ", 150099, "\xB3\xB4\xB5\xB6L");
    BestFileUpdate replaced = withBestRecord(old, n, better);
    EXPECT_EQ(replaced.error, BestFileError::none);
    EXPECT_TRUE(replaced.replaced);
    EXPECT_EQ(replaced.damagedBytes, 0u);
    EXPECT_EQ(replaced.bytes, fileOf({a, better, c}));  // the verified mark becomes '_' again

    BestRecord fresh = recordOf(puzzleOf(n, 4), "EVE     ", 99098);
    BestFileUpdate added = withBestRecord(old, n, fresh);
    EXPECT_FALSE(added.replaced);
    EXPECT_EQ(added.bytes, fileOf({a, b, c, fresh}));

    BestFileUpdate first = withBestRecord({}, n, fresh);
    EXPECT_EQ(first.bytes, fileOf({fresh}));

    // The file holds the puzzle twice. Both records come back in file order with their marks, and
    // the one between them is passed over.
    std::vector<BestRecord> found = findBestRecords(fileOf({b, a, better}), n, b.puzzle);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].verified());
    EXPECT_EQ(found[0].name, "BOB     ");
    EXPECT_FALSE(found[1].verified());
    EXPECT_EQ(found[1].name, "DEE     ");
    EXPECT_TRUE(findBestRecords(old, n, fresh.puzzle).empty());
}

// The old reader split records at every CR LF; it wrote each piece back with CR LF, so its
// files have the same layout.
Bytes savedByLineReader(const Bytes& old, int n, const BestRecord& record) {
    Bytes encoded = encodeBestRecord(record), out;
    bool matched = false;
    std::size_t start = 0;
    for (std::size_t k = 0; k + 1 < old.size(); ++k) {
        if (old[k] != 13 || old[k + 1] != 10) continue;
        Bytes line(old.begin() + static_cast<std::ptrdiff_t>(start),
                   old.begin() + static_cast<std::ptrdiff_t>(k));
        // The size test keeps the comparison inside the piece, as the puzzle needs n * n bytes
        // after the mark. A piece cut off inside a score still matches, because the puzzle lies
        // before it.
        bool same = line.size() > static_cast<std::size_t>(n * n) &&
                    std::equal(record.puzzle.begin(), record.puzzle.end(), line.begin() + 1);
        if (same) {
            matched = true;
            out.insert(out.end(), encoded.begin(), encoded.end());
        } else {
            // A piece that does not match gets its CR LF back, so a record split at a CR LF in its
            // score comes out with the same bytes.
            out.insert(out.end(), line.begin(), line.end());
            out.push_back(13);
            out.push_back(10);
        }
        start = k + 2;
        // Steps over the LF; the loop's own increment then lands on the first byte of the next
        // piece.
        ++k;
    }
    if (!matched) out.insert(out.end(), encoded.begin(), encoded.end());
    return out;
}

TEST(BestFile, AScoreOrStampHoldingCrLfReadsWhole) {
    const int n = 4;
    // 920 moves at 77 % is the bytes 13, 10, 14, 0.
    BestRecord crlfScore = recordOf(puzzleOf(n, 5), "ZED     ", 920077);
    BestRecord crlfStamp = recordOf(puzzleOf(n, 6), "AMY     ", 50080);
    crlfStamp.timeStamp = decodeTimeStamp(Bytes{0, 0, 13, 10, 0, 0, 0, 66}.data());
    BestRecord other = recordOf(puzzleOf(n, 7), "MO      ", 60060);
    Bytes old = fileOf({crlfScore, crlfStamp, other});
    // The score starts at 1 + 16 + 8 = 25, so this proves that the test data holds CR LF where it
    // is wanted.
    ASSERT_EQ(Bytes(old.begin() + 25, old.begin() + 27), (Bytes{13, 10}));

    std::vector<BestRecord> read = recordsIn(old, n);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], crlfScore);
    EXPECT_EQ(read[1].timeStamp, crlfStamp.timeStamp);

    // The whole old record has to go. Taken for a record's end, the CR LF in its score would leave
    // the rest of the score, the stamp and the moves behind.
    BestRecord replacement = recordOf(crlfScore.puzzle, "NEW     ", 900001);
    EXPECT_EQ(withBestRecord(old, n, replacement).bytes, fileOf({replacement, crlfStamp, other}));

    // A file the line reader wrote reads the same.
    BestRecord fresh = recordOf(puzzleOf(n, 8), "KIT     ", 70070);
    // The puzzle is new, so the line reader copies the split pieces back as they were and adds the
    // record at the end.
    Bytes written = savedByLineReader(old, n, fresh);
    EXPECT_EQ(written, fileOf({crlfScore, crlfStamp, other, fresh}));
    EXPECT_EQ(recordsIn(written, n).size(), 4u);
}

TEST(BestFile, AFileCutShortKeepsEveryByte) {
    const int n = 4;
    BestRecord a = recordOf(puzzleOf(n, 1), "ANN     ", 123087);
    BestRecord b = recordOf(puzzleOf(n, 2), "BOB     ", 920077);  // CR LF in its score
    BestRecord c = recordOf(puzzleOf(n, 3), "CY      ", 300001, "");
    const Bytes whole = fileOf({a, b, c});
    const std::size_t aEnd = encodeBestRecord(a).size();
    const std::size_t bEnd = aEnd + encodeBestRecord(b).size();
    BestRecord fresh = recordOf(puzzleOf(n, 4), "EVE     ", 99098);
    // Tries every cut from the empty file to one byte short of whole. a and b take 44 bytes each,
    // so a cut at 43 holds no record, at 44 one and at 88 two; c is not whole at any of these
    // lengths.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        expectSegmentsCover(cut, n);
        std::vector<BestRecord> kept = recordsIn(cut, n);
        // Only whole records read; the cut one is no record.
        EXPECT_EQ(kept.size(), length < aEnd ? 0u : length < bEnd ? 1u : 2u);
        if (!kept.empty()) {
            EXPECT_EQ(kept.front(), a);
        }

        BestFileUpdate update = withBestRecord(cut, n, fresh);
        ASSERT_EQ(update.error, BestFileError::none);
        EXPECT_FALSE(update.replaced);
        expectOldBytesKept(cut, update.bytes, fresh);
        std::vector<BestRecord> after = recordsIn(update.bytes, n);
        // The cut piece stays in the file beside the new record and must not swallow it or make it
        // unreadable.
        EXPECT_EQ(after.size(), kept.size() + 1);
        EXPECT_EQ(std::count(after.begin(), after.end(), fresh), 1);
        for (const BestRecord& record : kept) {
            EXPECT_EQ(std::count(after.begin(), after.end(), record), 1);
        }
    }
}

TEST(BestFile, RandomBytesAndStrayRecordsAreKeptAsTheyAre) {
    const int n = 4;
    BestRecord a = recordOf(puzzleOf(n, 1), "ANN     ", 123087);
    BestRecord b = recordOf(puzzleOf(n, 2), "BOB     ", 200050);
    BestRecord fresh = recordOf(puzzleOf(n, 4), "EVE     ", 99098);
    Bytes sizeFive = fileOf({recordOf(puzzleOf(5, 9), "FIVE    ", 80080)});

    std::mt19937 random(1234);
    std::vector<Bytes> files;
    for (int k = 0; k < 200; ++k) {
        Bytes noise(random() % 300, 0);
        for (auto& byte : noise) {
            // Mostly bytes that a record is made of, so that some stretches look like one.
            unsigned pick = random() % 4;
            byte = static_cast<std::uint8_t>(pick == 0   ? random() % 256
                                             : pick == 1 ? 128 + random() % 17
                                             : pick == 2 ? std::string("_\r\nDLRU")[random() % 7]
                                                         : 179 + random() % 36);
        }
        files.push_back(noise);
        // The same noise between two good records, so that damage is also tried with a record
        // before and after it.
        Bytes mixed = fileOf({a});
        mixed.insert(mixed.end(), noise.begin(), noise.end());
        Bytes rest = fileOf({b});
        mixed.insert(mixed.end(), rest.begin(), rest.end());
        files.push_back(mixed);
    }
    Bytes stray = fileOf({a});
    stray.insert(stray.end(), sizeFive.begin(), sizeFive.end());
    Bytes rest = fileOf({b});
    stray.insert(stray.end(), rest.begin(), rest.end());
    files.push_back(stray);

    for (const Bytes& old : files) {
        expectSegmentsCover(old, n);
        std::vector<BestRecord> before = recordsIn(old, n);
        BestFileUpdate update = withBestRecord(old, n, fresh);
        ASSERT_EQ(update.error, BestFileError::none);
        expectOldBytesKept(old, update.bytes, fresh);
        std::vector<BestRecord> after = recordsIn(update.bytes, n);
        // One more record than before, whatever the noise looked like: adding must neither turn
        // old bytes into a record nor spoil one that was read.
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(std::count(after.begin(), after.end(), fresh), 1);
    }

    // The record of another size is one stretch of no record between the two records.
    std::vector<BestFileSegment> segments = readBestFile(stray, n);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].record, a);
    EXPECT_FALSE(segments[1].record);
    // a ends at 44 and the stray record takes 53 bytes. Its mark is right, but the 16 bytes after
    // it are not the values of a 4 x 4 puzzle, hence badPuzzle.
    EXPECT_EQ(segments[1].offset, encodeBestRecord(a).size());
    EXPECT_EQ(segments[1].length, sizeFive.size());
    EXPECT_EQ(segments[1].damage, BestDamage::badPuzzle);
    EXPECT_EQ(segments[2].record, b);
    // The damaged bytes are counted in the result, yet they stay in the new file.
    EXPECT_EQ(withBestRecord(stray, n, fresh).damagedBytes, sizeFive.size());
}

TEST(BestFile, DamageIsNamedWithItsOffset) {
    const int n = 4;
    Bytes good = fileOf({recordOf(puzzleOf(n, 1), "ANN     ", 123087)});
    struct Case {
        std::size_t at;  // the byte changed, or the length cut to
        bool cut;
        BestDamage damage;
        std::size_t offset;
    };
    // Of the 44 bytes, 0 is the mark and 9 lies in the puzzle, where x is below 128. A cut at 30
    // leaves one byte of the stamp, and a cut at 43 takes just the LF. A cut is reported at the
    // length that is left.
    const Case cases[] = {
        {0, false, BestDamage::badMark, 0},
        {9, false, BestDamage::badPuzzle, 9},
        {30, true, BestDamage::cutShort, 30},
        {good.size() - 1, true, BestDamage::cutShort, good.size() - 1},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        if (c.cut) {
            bytes.resize(c.at);
        } else {
            bytes[c.at] = 'x';
        }
        std::vector<BestFileSegment> segments = readBestFile(bytes, n);
        ASSERT_FALSE(segments.empty());
        EXPECT_FALSE(segments[0].record) << c.at;
        EXPECT_EQ(segments[0].damage, c.damage) << c.at;
        EXPECT_EQ(segments[0].damageOffset, c.offset) << c.at;
    }
}

TEST(BestFile, ARecordTheFileCannotHoldIsRefused) {
    const int n = 4;
    const Bytes old = fileOf({recordOf(puzzleOf(n, 1), "ANN     ", 123087)});
    BestRecord fine = recordOf(puzzleOf(n, 2), "BOB     ", 200050);
    // Makes sure that the refusals below come from the one change made to each copy.
    ASSERT_TRUE(isWritableBestRecord(fine, n));
    std::vector<BestRecord> bad(6, fine);
    // The changes in turn: a puzzle one cell short, a value below 128, a name of 11 characters
    // where 8 fit, CR LF in the moves, which would look like the record's end, an unknown mark,
    // and a puzzle of another size.
    bad[0].puzzle.pop_back();
    bad[1].puzzle[3] = 'A';
    bad[2].name = "TOOLONGNAME";
    bad[3].packedMoves = "UU\r\nDD";
    bad[4].mark = '#';
    bad[5].puzzle = puzzleOf(5, 2);
    for (const BestRecord& record : bad) {
        BestFileUpdate update = withBestRecord(old, n, record);
        EXPECT_EQ(update.error, BestFileError::badRecord);
        // A refused update carries no bytes, not even the old ones, so error has to be looked at
        // before bytes is written out.
        EXPECT_TRUE(update.bytes.empty());
    }
}

}  // namespace
}  // namespace tessix
