// The top-ten tables on the screen: a finished challenge's place with the player's name, and the
// full-screen table.
#pragma once

#include <string>

#include "challenge/ChallengeContext.h"

namespace tessix {

// Inserts the finished game's result into topTen and sets newRank to the place it took, asking
// the name; a result that takes no place gets "Sorry...Try Again!". A first place keeps its
// solution in the best file.
void enterScore(ChallengeContext& ctx);
// The name with its confirmation "That's NAME[Y]?", 8 characters padded with blanks.
std::string askPlayerName(ChallengeContext& ctx);
// The line editor of the name, at (19, 60): exactly `length` characters.
std::string readPlayerName(ChallengeContext& ctx, int length);
// The table of size n on a red screen, the place newRank blinking; waits for the music, then for
// a key.
void showTopTen(ChallengeContext& ctx, int n);
// One line of the table: place, name, moves and efficiency.
std::string topTenLine(int place, const TopTenEntry& entry);
// The result needed to enter the top ten, as the play screen shows it at (16, 60).
std::string topTenThresholdLine(const TopTenEntry& tenth);

}  // namespace tessix
