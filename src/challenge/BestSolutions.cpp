#include "challenge/BestSolutions.h"

#include "challenge/SharedArchive.h"
#include "console/Failure.h"
#include "formats/TimeStamp.h"
#include "puzzle/MovePacking.h"

namespace tessix {

std::optional<BestRecord> bestRecordOf(ChallengeContext& ctx, const std::string& playerName,
                                       std::int32_t score) {
    if (ctx.play.moves.moveString.size() > maxSavedMoves) return std::nullopt;
    Clock& clock = ctx.io().clock;
    std::optional<std::string> packed = packMoves(ctx.play.moves.moveString);
    if (!packed) throw RunTimeError{errorCode::internal, bestFileName(ctx.board().boardSize)};
    BestRecord record;
    record.puzzle = ctx.challengeBoard;
    record.name = playerName;
    record.name.resize(bestNameLength, ' ');
    record.score = static_cast<std::uint32_t>(score);
    // A clock whose texts make no date still leaves the solution, with a stamp that shows none.
    record.timeStamp = makeTimeStamp(clock.dateText(), clock.timeText()).value_or(0);
    record.packedMoves = std::move(*packed);
    return record;
}

// The new content replaces the file as a whole: it is written beside it, flushed to disk and
// renamed over it, so that a complete file of either content is there at every moment, and a
// linked file stays linked with its mode and owner. A ".NEW" file that an older crash left is
// removed once the new file is in place.
void saveBestSolution(ChallengeContext& ctx, const std::string& playerName, std::int32_t score) {
    std::optional<BestRecord> record = bestRecordOf(ctx, playerName, score);
    if (!record) return;
    const int n = ctx.board().boardSize;
    const std::string fileName = bestFileName(n);
    Files& files = ctx.files;
    LockResult lock = files.lock(fileName);
    if (lock.error != 0) throw RunTimeError{lock.error, fileName};
    BestFileChange change = bestFileWith(files, n, *record);
    if (change.error != 0) throw RunTimeError{change.error, fileName};
    if (int error = files.replace(fileName, change.bytes); error != 0) {
        throw RunTimeError{error, fileName};
    }
    removeLeftOverNewFile(files, n);
}

}  // namespace tessix
