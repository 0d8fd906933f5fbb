// A challenge renewed once its top ten bunch within 110 % of first place: the old puzzle scrambled
// further into a new one, and the size's table emptied.
#pragma once

#include "challenge/ChallengeContext.h"

namespace tessix {

// After a result took a place (already in the file): renews the challenge when its table as it
// stands in the file calls for it.
void renewOrStore(ChallengeContext& ctx, int n);
// Replaces the size's puzzle in the archive in use, with the message under the top-ten display:
// in the file, when the old puzzle is still there and its table still calls for it.
void createChallenge(ChallengeContext& ctx, int n);
// Scrambles the board of size n onward from challengeBoard and leaves the new position there.
void generateChallenge(ChallengeContext& ctx, int n);

}  // namespace tessix
