#include "challenge/BestSolutions.h"

#include <optional>

#include "console/Failure.h"
#include "formats/BestFile.h"
#include "formats/TimeStamp.h"
#include "puzzle/MovePacking.h"

namespace tessix {

namespace {

// A solution that cannot be written as a record is a failure the program has no name for: only
// a fault of the program itself can make one.
BestRecord bestRecordOf(ChallengeContext& ctx, const std::string& playerName, std::int32_t score) {
    Clock& clock = ctx.io().clock;
    std::optional<std::string> packed = packMoves(ctx.play.moves.moveString);
    if (!packed) throw RunTimeError{errorCode::internal};
    BestRecord record;
    record.puzzle = ctx.board().challengeBoard;
    record.name = playerName;
    record.name.resize(bestNameLength, ' ');
    record.score = static_cast<std::uint32_t>(score);
    // A clock whose texts make no date still leaves the solution, with a stamp that shows none.
    record.timeStamp = makeTimeStamp(clock.dateText(), clock.timeText()).value_or(0);
    record.packedMoves = std::move(*packed);
    return record;
}

}  // namespace

// The new content replaces the file as a whole: it is written beside it, flushed to disk and
// renamed over it, so that a complete file of either content is there at every moment, and a
// linked file stays linked with its mode and owner. A ".NEW" file that an older crash left is
// removed once the new file is in place.
void saveBestSolution(ChallengeContext& ctx, const std::string& playerName, std::int32_t score) {
    if (ctx.play.moves.moveString.size() > maxSavedMoves) return;
    const int n = ctx.board().boardSize;
    const BestRecord record = bestRecordOf(ctx, playerName, score);
    const std::string fileName = bestFileName(n);
    Files& files = ctx.files;

    // Only a file that is not there starts a new one: a file that cannot be read holds records
    // that would be lost.
    ReadResult old = files.read(fileName, maxBestFileBytes + 1);
    if (old.error != 0 && old.error != fileError::notFound) throw RunTimeError{old.error};
    if (old.bytes.size() > maxBestFileBytes) throw RunTimeError{fileError::badFileMode};
    if (old.error != 0) old.bytes.clear();

    // Damaged stretches of the old file are kept byte for byte, where they are.
    BestFileUpdate update = withBestRecord(old.bytes, n, record);
    if (update.error != BestFileError::none) throw RunTimeError{errorCode::internal};

    if (int error = files.replace(fileName, update.bytes); error != 0) throw RunTimeError{error};
    const std::string leftOver = bestNewFileName(n);
    if (files.exists(leftOver)) files.remove(leftOver);
}

}  // namespace tessix
