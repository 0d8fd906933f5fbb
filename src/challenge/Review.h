// The review of a challenge's first-place solution: whether it may start, finding the record of
// the puzzle in the size's best file, and whose solution it is.
#pragma once

#include <optional>
#include <string>

#include "challenge/ArchiveState.h"
#include "formats/BestFile.h"
#include "play/PlayContext.h"

namespace tessix {

// Places 1 and 10 both hold a name and a result, and no moves have been made.
bool reviewAllowed(const ArchiveState& archive, const MoveRecord& moves);

// The record of the puzzle (its board string) in the best file of the board's size, as the player
// accepts it (an unchecked record is offered with "View Anyway?"); nothing, with the reason on the
// screen, when there is none.
std::optional<BestRecord> loadBestSolution(PlayContext& ctx, Files& files,
                                           const std::string& puzzle);

// The three lines at rows 18 to 20, column 60: "NAME's Score on", " M-DD-YYYY at" and hh:mm:ss.
void showSolutionScore(ConsoleState& console, const BestRecord& record);
// The date and time lines of a time stamp.
std::string solutionDateLine(double timeStamp);
std::string solutionTimeLine(double timeStamp);

}  // namespace tessix
