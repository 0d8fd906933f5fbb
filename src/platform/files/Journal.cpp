/*
 * Makes changes in place recoverable. writeThroughJournal stores the whole new content in the
 * journal, writes the file and clears the journal; repairFromJournal finishes or discards what was
 * interrupted, judging by the checksums which journal bytes are whole. Both need the caller's
 * lock, because they read the sequence number and later write one derived from it.
 * readBesideJournal works without the lock and compares that number before and after its read to
 * notice a change in between.
 */
#include "platform/files/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/SignalHold.h"

namespace tessix {

namespace {

// The array has a ninth byte, the closing zero, which is not part of the format: its users take 8.
constexpr char magic[] = "TSXJRNL1";

void putLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

std::uint64_t getLittle(const std::uint8_t* in, int bytes) {
    std::uint64_t value = 0;
    // Starts at the highest byte: 02 01 00 00 gives 0, 0, 1 and then 0x0102.
    for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | in[k];
    return value;
}

std::vector<std::uint8_t> headerBytes(std::uint64_t sequence, std::uint32_t file,
                                      std::span<const std::uint8_t> content) {
    std::vector<std::uint8_t> out(magic, magic + 8);
    putLittle(out, sequence, 8);
    putLittle(out, file, 4);
    putLittle(out, content.size(), 4);
    putLittle(out, crc32(content), 4);
    // Taken over the 28 bytes so far (8 + 8 + 4 + 4 + 4), so it must come last; it brings the
    // header to 32.
    putLittle(out, crc32(out), 4);
    return out;
}

FileFault lastFault() {
    return faultFor(errno);
}

// Writes all the bytes at the offset, however many calls it takes.
bool writeAt(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                             offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // A call that writes nothing sets no errno, so one is supplied for lastFault to report;
        // going on instead could loop for ever.
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file's content, in place: room for it first, then the bytes, the rest cut off, flushed.
FileFault writeFileInPlace(int fd, std::span<const std::uint8_t> bytes, const FlushFile& flush) {
    // posix_fallocate refuses a length of 0, so empty content goes straight to the truncation. It
    // returns its error instead of setting errno, and it comes before the first byte is
    // overwritten, while the old content is still there.
    if (!bytes.empty()) {
        int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        // A file system without the call still writes; only a refusal of room is final.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return faultFor(error);
    }
    if (!writeAt(fd, bytes, 0)) return lastFault();
    // Without this, 10 new bytes over an old 25 would keep 15 old ones at the end.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return lastFault();
    if (flush(fd) != 0) return lastFault();
    return FileFault::none;
}

// The header goes in first and the old tail is cut off afterwards. A stop between the two while
// clearing leaves a clear header with old content behind it, which parseJournal still takes as
// clear.
FileFault writeJournal(int fd, const std::vector<std::uint8_t>& bytes, const FlushFile& flush) {
    if (!writeAt(fd, bytes, 0)) return lastFault();
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return lastFault();
    if (flush(fd) != 0) return lastFault();
    return FileFault::none;
}

// The most a journal holds: a best file at its largest, and the header.
constexpr std::size_t maxJournalBytes = (std::size_t{64} << 20) + 4096;

}  // namespace

std::optional<std::uint32_t> sharedFileId(const std::string& name) {
    // The index is what the journal stores, so reordering the names would send a pending change to
    // the wrong file.
    for (std::uint32_t k = 0; k < sharedFileNames.size(); ++k) {
        if (name == sharedFileNames[k]) return k;
    }
    return std::nullopt;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static constexpr auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t k = 0; k < 256; ++k) {
            std::uint32_t c = k;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[k] = c;
        }
        return entries;
    }();
    // Empty input comes out as 0, since the start value and the final inversion cancel; a clear
    // journal's header carries that as its content checksum.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

JournalHeader parseJournalHeader(std::span<const std::uint8_t> bytes) {
    JournalHeader header;
    if (bytes.empty()) {
        header.valid = true;
        return header;
    }
    if (bytes.size() < journalHeaderSize || std::memcmp(bytes.data(), magic, 8) != 0) return header;
    const std::uint8_t* h = bytes.data();
    header.sequence = getLittle(h + 8, 8);
    header.file = static_cast<std::uint32_t>(getLittle(h + 16, 4));
    header.length = static_cast<std::uint32_t>(getLittle(h + 20, 4));
    header.checksum = static_cast<std::uint32_t>(getLittle(h + 24, 4));
    // The fields stay filled in even when this fails, so callers must look at valid before they
    // trust them. The range check keeps ids to 0 to 3 or noFile, and repairFromJournal indexes its
    // descriptors with them unchecked.
    header.valid = crc32(bytes.first(28)) == getLittle(h + 28, 4) &&
                   (header.file == noFile || header.file < sharedFileNames.size());
    return header;
}

JournalState parseJournal(std::span<const std::uint8_t> bytes) {
    JournalState state;
    const JournalHeader header = parseJournalHeader(bytes);
    // Copied before the validity check, because the repair counts on from it even when the journal
    // is not whole.
    state.sequence = header.sequence;
    if (!header.valid) return state;
    if (header.file == noFile) {
        state.valid = true;
        return state;
    }
    // The subtraction cannot wrap: a valid header with a file id means at least 32 bytes. With a
    // length of 100, a journal of 131 bytes has only 99 left and is refused; bytes beyond the
    // content are ignored.
    if (bytes.size() - journalHeaderSize < header.length) return state;
    std::span<const std::uint8_t> content = bytes.subspan(journalHeaderSize, header.length);
    if (crc32(content) != header.checksum) return state;
    state.valid = true;
    state.file = header.file;
    state.content.assign(content.begin(), content.end());
    return state;
}

std::vector<std::uint8_t> pendingJournal(std::uint64_t sequence, std::uint32_t file,
                                         std::span<const std::uint8_t> content) {
    std::vector<std::uint8_t> out = headerBytes(sequence, file, content);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

std::vector<std::uint8_t> clearJournal(std::uint64_t sequence) {
    return headerBytes(sequence, noFile, {});
}

DescriptorRead readDescriptor(int fd, std::size_t maxBytes) {
    DescriptorRead result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.fault = lastFault();
        return result;
    }
    result.length = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    result.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(result.length, maxBytes)));
    std::size_t have = 0;
    while (have < result.bytes.size()) {
        ssize_t n = ::pread(fd, result.bytes.data() + have, result.bytes.size() - have,
                            static_cast<off_t>(have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.fault = lastFault();
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    // A file cut short meanwhile is as long as what was found in it.
    result.bytes.resize(have);
    // Only a read that ended below the limit corrects the length: 60 bytes found of a reported
    // 100, with a limit of 1000, make it 60. A limit of 32 on a file of 5000 leaves it at 5000.
    if (have < result.length && have < maxBytes) result.length = have;
    return result;
}

FileFault repairFromJournal(const JournalFiles& files, const FlushFile& flush) {
    DescriptorRead journal = readDescriptor(files.journal, maxJournalBytes);
    if (journal.fault != FileFault::none) return journal.fault;
    if (journal.bytes.empty()) return FileFault::none;
    JournalState state = parseJournal(journal.bytes);
    if (state.valid && !state.pending()) return FileFault::none;
    SignalHold hold;
    if (state.pending()) {
        // The file is written and flushed before the journal is cleared, or the only whole copy
        // could be lost. On a fault the journal stays pending, and a later repair can write the
        // same bytes again.
        FileFault fault = writeFileInPlace(files.files[state.file], state.content, flush);
        if (fault != FileFault::none) return fault;
    }
    // A journal that is not whole was cut short before its flush: the file was not touched. Its
    // sequence number, whatever it reads, goes on counting.
    return writeJournal(files.journal, clearJournal(state.sequence + (state.valid ? 0 : 1)), flush);
}

FileFault writeThroughJournal(const JournalFiles& files, std::uint32_t file,
                              std::span<const std::uint8_t> bytes, const FlushFile& flush) {
    DescriptorRead journal = readDescriptor(files.journal, journalHeaderSize);
    if (journal.fault != FileFault::none) return journal.fault;
    // The header is enough, as the repair has left the journal clear. An empty journal counts as
    // 0, so the first change is number 1.
    const std::uint64_t sequence = parseJournalHeader(journal.bytes).sequence + 1;
    SignalHold hold;
    if (FileFault fault = writeJournal(files.journal, pendingJournal(sequence, file, bytes), flush);
        fault != FileFault::none) {
        // Not flushed whole: the next repair clears it, the file is as it was.
        return fault;
    }
    if (FileFault fault = writeFileInPlace(files.files[file], bytes, flush);
        fault != FileFault::none) {
        // The file may be half-written: the journal's whole copy finishes it, now if the disk
        // takes it, else at the next repair.
        repairFromJournal(files, flush);
        // This is the fault of the first attempt, whatever the repair achieved, so the new content
        // may be in place all the same.
        return fault;
    }
    // Clearing keeps the change's number: change 5 is pending as 5 and then clear as 5. If this
    // write fails, the file is already complete and a repair only writes it again.
    return writeJournal(files.journal, clearJournal(sequence), flush);
}

DescriptorRead readBesideJournal(int journal, int fileFd, std::uint32_t file,
                                 std::size_t maxBytes) {
    DescriptorRead last;
    // With 10 ms between attempts this gives up after about three seconds.
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        DescriptorRead before = readDescriptor(journal, maxJournalBytes);
        if (before.fault != FileFault::none) return before;
        JournalState first = parseJournal(before.bytes);
        if (!first.valid) continue;  // being written: whole in a moment
        if (first.pending() && first.file == file) {
            // The change under way, whole in the journal: what the file is becoming.
            DescriptorRead result;
            // The full length is noted before the cut to maxBytes, so that the caller can still
            // tell the file is larger.
            result.length = first.content.size();
            first.content.resize(std::min(first.content.size(), maxBytes));
            result.bytes = std::move(first.content);
            return result;
        }
        last = readDescriptor(fileFd, maxBytes);
        if (last.fault != FileFault::none) return last;
        DescriptorRead after = readDescriptor(journal, journalHeaderSize);
        if (after.fault != FileFault::none) return after;
        JournalHeader second = parseJournalHeader(after.bytes);
        // The same change, or none, before and after: nobody wrote this file meanwhile.
        if (second.valid && second.sequence == first.sequence && second.file != file) return last;
    }
    // Bytes of an attempt that did not agree may still be in last; the fault marks them as not to
    // be used.
    last.fault = FileFault::busy;
    return last;
}

}  // namespace tessix
