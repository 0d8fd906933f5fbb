#include "challenge/BestSolutions.h"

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

}  // namespace tessix
