/*
 * Reads and changes the archive and the best files, with each change made on a copy in memory and
 * written by replacing the whole file. updateArchive and takePlace hold the lock in a local
 * LockResult from before the read until they return, so what they check is still true when they
 * write. renewChallenge runs its edit inside updateArchive. The remaining functions read files or
 * translate between image bytes and tables or puzzles, and rely on their caller for locking.
 */
#include "challenge/SharedArchive.h"

#include <algorithm>

#include "challenge/Archive.h"
#include "console/Failure.h"
#include "platform/SignalHold.h"

namespace tessix {

namespace {

int replaceArchive(Files& files, const ArchiveImage& image) {
    return files.replace(archiveFileName, {image.begin(), image.end()});
}

LockResult takeLock(Files& files, const std::string& name, const LockTaker& take) {
    return take ? take(name) : files.lock(name);
}

// The player's Esc arrives as an error code like the others; it gets its own fault so that callers
// can tell a choice from a failure.
ArchiveFault lockFault(const LockResult& lock) {
    return lock.error == lockGivenUp ? ArchiveFault::notWaited : ArchiveFault::unwritable;
}

}  // namespace

// On a fault the image stays filled with zeros, so look at the fault before using the bytes. No
// lock is taken here: a caller that means to write must already hold it.
ArchiveRead readArchiveFile(Files& files) {
    ArchiveRead result;
    // One byte more than an archive, so that a longer file shows as too long unread.
    ReadResult file = files.read(archiveFileName, archiveSize + 1);
    if (file.error != 0) {
        result.fault = ArchiveFault::unreadable;
        result.error = file.error;
    } else if (file.bytes.size() != static_cast<std::size_t>(archiveSize)) {
        result.fault = ArchiveFault::wrongSize;
    } else {
        std::copy(file.bytes.begin(), file.bytes.end(), result.image.begin());
    }
    return result;
}

BestFileChange bestFileWith(Files& files, int n, const BestRecord& record) {
    ReadResult old = files.read(bestFileName(n), maxBestFileBytes + 1);
    if (old.error != 0 && old.error != fileError::notFound) return {old.error, {}};
    // The read asks for one byte more than the limit, so a file that is too long shows here and is
    // refused rather than cut short.
    if (old.bytes.size() > maxBestFileBytes) return {fileError::badFileMode, {}};
    // Only notFound gets this far with an error, and it counts as an empty file to which the
    // record is added.
    if (old.error != 0) old.bytes.clear();
    // Damaged stretches of the old file are kept byte for byte, where they are.
    BestFileUpdate update = withBestRecord(old.bytes, n, record);
    if (update.error != BestFileError::none) return {errorCode::internal, {}};
    return {0, std::move(update.bytes)};
}

void removeLeftOverNewFile(Files& files, int n) {
    if (files.exists(bestNewFileName(n))) files.remove(bestNewFileName(n));
}

ArchiveRead updateArchive(Files& files, const std::function<bool(ArchiveImage&)>& change,
                          const LockTaker& take) {
    LockResult lock = takeLock(files, archiveFileName, take);
    if (lock.error != 0) return {lockFault(lock), lock.error, {}};
    ArchiveRead now = readArchiveFile(files);
    if (now.fault != ArchiveFault::none) return now;
    // The edit works on a copy, so now.image still tells what the file holds if the edit is turned
    // down or the replace fails.
    ArchiveImage changed = now.image;
    // A change that returns true but alters no byte causes no write either.
    if (!change(changed) || changed == now.image) return now;
    if (int error = replaceArchive(files, changed); error != 0) {
        return {ArchiveFault::unwritable, error, now.image};
    }
    return {ArchiveFault::none, 0, changed};
}

// Places 1 to 10 become indexes 0 to 9. Each entry is the name's bytes followed directly by the
// encoded score. Nothing is checked here, so callers that decide by the result run tableIsSound
// first.
TopTenTable tableIn(const ArchiveImage& image, int base, int n) {
    TopTenTable table;
    for (int i = 1; i <= 10; ++i) {
        const std::uint8_t* entry = image.data() + base + topTenEntryOffset(n, i);
        TopTenEntry& place = table[static_cast<std::size_t>(i - 1)];
        place.name.assign(entry, entry + topTenNameLength);
        place.score = static_cast<std::int32_t>(decodeInt32(entry + topTenNameLength));
    }
    return table;
}

void putTable(ArchiveImage& image, int base, int n, const TopTenTable& table) {
    for (int i = 1; i <= 10; ++i) {
        std::uint8_t* entry = image.data() + base + topTenEntryOffset(n, i);
        const TopTenEntry& place = table[static_cast<std::size_t>(i - 1)];
        std::string name = place.name;
        // Pads a short name with blanks and cuts a long one, so the copy fills the name field
        // exactly and cannot run into the score behind it.
        name.resize(topTenNameLength, ' ');
        std::copy(name.begin(), name.end(), entry);
        auto score = encodeInt32(static_cast<std::uint32_t>(place.score));
        std::copy(score.begin(), score.end(), entry + topTenNameLength);
    }
}

std::string puzzleIn(const ArchiveImage& image, int base, int n) {
    const std::uint8_t* first = image.data() + base + puzzleOffset(n);
    // One byte for each cell, row length times row count: 16 for n = 4. No terminator is stored,
    // so the length comes from n alone.
    return std::string(first, first + n * n);
}

bool tableIsSound(const ArchiveImage& image, int base, int n) {
    for (int i = 1; i <= 10; ++i) {
        if (checkTopTenEntry(image.data() + base + topTenEntryOffset(n, i)) != EntryCheck::ok) {
            return false;
        }
    }
    return true;
}

PlaceOutcome takePlace(Files& files, const PlaceClaim& claim, const LockTaker& take) {
    PlaceOutcome outcome;
    LockResult archiveLock = takeLock(files, archiveFileName, take);
    if (archiveLock.error != 0) {
        outcome.fault = lockFault(archiveLock);
        outcome.error = archiveLock.error;
        return outcome;
    }
    ArchiveRead now = readArchiveFile(files);
    outcome.fault = now.fault;
    outcome.error = now.error;
    if (now.fault != ArchiveFault::none) return outcome;
    // Comes before any look at the table: after a renewal the table belongs to another puzzle, and
    // a score for the old one must not enter it.
    if (puzzleIn(now.image, claim.base, claim.n) != claim.puzzle) {
        outcome.renewedMeanwhile = true;
        return outcome;
    }
    if (!tableIsSound(now.image, claim.base, claim.n)) {
        outcome.corruptTable = true;
        return outcome;
    }
    outcome.table = tableIn(now.image, claim.base, claim.n);
    // Works on outcome.table directly, so the caller gets the current table even when the place is
    // 0 and nothing is written.
    outcome.place = enterTopTen(outcome.table, claim.entry);
    if (outcome.place == 0) return outcome;
    ArchiveImage changed = now.image;
    putTable(changed, claim.base, claim.n, outcome.table);

    // The best file's lock, always after the archive's, is held until its file is written.
    LockResult bestLock;
    BestFileChange best;
    bool writeBest = false;
    if (outcome.place == 1 && claim.bestRecord) {
        // The record is built before either file is written. Without one, the place is still taken
        // and the best file is left alone.
        if (std::optional<BestRecord> record = claim.bestRecord()) {
            bestLock = takeLock(files, bestFileName(claim.n), take);
            // The archive has not been written yet, so giving up here can still cancel everything.
            // Place and table go back to what the file holds, because enterTopTen has already
            // changed them.
            if (bestLock.error == lockGivenUp) {
                outcome.fault = ArchiveFault::notWaited;
                outcome.error = lockGivenUp;
                outcome.place = 0;
                outcome.table = tableIn(now.image, claim.base, claim.n);
                return outcome;
            }
            // Any other trouble with the best file does not cost the player the place: writeBest
            // stays false, the archive is still written, and bestError carries the code.
            best = bestLock.error != 0 ? BestFileChange{bestLock.error, {}}
                                       : bestFileWith(files, claim.n, *record);
            writeBest = best.error == 0;
            outcome.bestError = best.error;
        }
    }

    SignalHold hold;  // across both files: a signal cannot end the program between them
    if (int error = replaceArchive(files, changed); error != 0) {
        outcome.fault = ArchiveFault::unwritable;
        outcome.error = error;
        outcome.place = 0;
        outcome.table = tableIn(now.image, claim.base, claim.n);
        return outcome;
    }
    if (writeBest) {
        // The archive already holds the new place by now, so a failure is only reported and
        // nothing is rolled back.
        if (int error = files.replace(bestFileName(claim.n), best.bytes); error != 0) {
            outcome.bestError = error;
        } else {
            removeLeftOverNewFile(files, claim.n);
        }
    }
    return outcome;
}

// The order of the tests matters: the table is decoded and judged only after the puzzle matches
// and its entries have passed the check.
bool renewalDue(const ArchiveImage& image, int base, int n, const std::string& puzzle) {
    return puzzleIn(image, base, n) == puzzle && tableIsSound(image, base, n) &&
           shouldRenew(tableIn(image, base, n));
}

RenewalOutcome renewChallenge(Files& files, int base, int n, const std::string& oldPuzzle,
                              const std::string& newPuzzle, const LockTaker& take) {
    RenewalOutcome outcome;
    ArchiveRead result = updateArchive(
        files,
        [&](ArchiveImage& image) {
            // Asked again under the lock, since another program may have renewed the puzzle or
            // changed the table while the new one was being made. Returning false leaves the file
            // as it is.
            if (!renewalDue(image, base, n, oldPuzzle)) return false;
            // A temporary state around the locked image lets the usual archive functions edit it
            // without touching the game's own state.
            ArchiveState state;
            state.archiveImage = image;
            state.archiveBase = base;
            writePuzzle(state, n, newPuzzle);
            bumpRenewalCounter(state, n);
            clearTopTen(state, n);
            image = state.archiveImage;
            outcome.renewed = true;
            return true;
        },
        take);
    outcome.fault = result.fault;
    outcome.error = result.error;
    // The flag was set inside the edit, before the replace. If the replace then fails, it has to
    // be cleared again.
    if (result.fault != ArchiveFault::none) outcome.renewed = false;
    return outcome;
}

}  // namespace tessix
