// The changes of ARCHIVE.TSX and of the best files that several games and tessix-archive may make
// at the same moment. Each is one transaction: the lock, the file as it is now, the change
// applied to that, the atomic replace, the lock let go. Nothing here shows anything: the callers
// turn the outcome into the game's messages.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "challenge/LockWait.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TopTen.h"
#include "platform/Platform.h"

namespace tessix {

using ArchiveImage = std::array<std::uint8_t, archiveSize>;

enum class ArchiveFault {
    none,
    unreadable,  // the file could not be read (error holds the code)
    wrongSize,   // it is not 960 bytes long
    unwritable,  // the lock or the replace failed (error holds the code)
    notWaited,   // the player gave up waiting for a lock another program held: nothing written
};

struct ArchiveRead {
    ArchiveFault fault = ArchiveFault::none;
    int error = 0;
    ArchiveImage image{};
};

// The archive as it is now, for a reader.
ArchiveRead readArchiveFile(Files& files);

// Applies `change` to the archive's present content under the lock and writes the result when
// `change` says so (returns true). The image is the file as it stands at the end, written or not.
// The lock is taken through `take` where one is given, else with Files::lock.
ArchiveRead updateArchive(Files& files, const std::function<bool(ArchiveImage&)>& change,
                          const LockTaker& take = {});

// A size's table and puzzle inside an image, in the half that starts at `base`.
TopTenTable tableIn(const ArchiveImage& image, int base, int n);
void putTable(ArchiveImage& image, int base, int n, const TopTenTable& table);
std::string puzzleIn(const ArchiveImage& image, int base, int n);
// Whether every entry of the table passes the game's check.
bool tableIsSound(const ArchiveImage& image, int base, int n);

// What the best file of size n becomes with the record in it, read as it is now (the caller
// holds its lock), or the error code that leaves it as it is. Only a file that is not there
// starts a new one: a file that cannot be read holds records that would be lost.
struct BestFileChange {
    int error = 0;
    std::vector<std::uint8_t> bytes;
};
BestFileChange bestFileWith(Files& files, int n, const BestRecord& record);
// Removes the ".NEW" file that an older version's crash may have left beside the best file.
void removeLeftOverNewFile(Files& files, int n);

// A finished challenge's claim to a place.
struct PlaceClaim {
    int base = 0;        // the half in use
    int n = 4;           // the size
    std::string puzzle;  // the position that was played, as the archive held it
    TopTenEntry entry;   // the player's name and score
    // The record for the best file, asked for only when the result takes first place; nullopt
    // keeps none (a solution too long to save).
    std::function<std::optional<BestRecord>()> bestRecord;
};

struct PlaceOutcome {
    ArchiveFault fault = ArchiveFault::none;  // of ARCHIVE.TSX
    int error = 0;
    bool renewedMeanwhile = false;  // the puzzle is no longer the one played: nothing written
    bool corruptTable = false;      // the table in the file fails the check: nothing written
    int place = 0;                  // 1..10, or 0 when the result no longer takes one
    TopTenTable table{};            // the table as it now stands
    // A first place whose best file could not be read or written: the error code, with the
    // place kept all the same.
    int bestError = 0;
};

// Inserts the result into the table as it stands in the file, and for a first place its record
// into the best file as it stands, as one transaction: the archive's lock, then the best file's;
// the terminating signals held across both replaces; the table written before the best file,
// so that no moment shows a first place in the best file that its table lacks. A lock given up
// (through `take`) writes neither file: the fault is notWaited.
PlaceOutcome takePlace(Files& files, const PlaceClaim& claim, const LockTaker& take = {});

// The renewal, decided on the table as it now stands: when the puzzle is still `oldPuzzle` and
// its table says to renew, the new puzzle goes in, the counter goes up and the table is emptied.
// True when this program renewed the challenge.
struct RenewalOutcome {
    ArchiveFault fault = ArchiveFault::none;
    int error = 0;
    bool renewed = false;
};
RenewalOutcome renewChallenge(Files& files, int base, int n, const std::string& oldPuzzle,
                              const std::string& newPuzzle, const LockTaker& take = {});

// Whether the table as it stands calls for a renewal of the puzzle `puzzle`.
bool renewalDue(const ArchiveImage& image, int base, int n, const std::string& puzzle);

}  // namespace tessix
