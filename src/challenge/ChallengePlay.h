// The challenge flow from the main menu: the stored puzzle of the size played, a finished game
// scored into the table, and the table renewed or stored. The caller redraws the menu.
#pragma once

#include "challenge/ChallengeContext.h"

namespace tessix {

void playChallenge(ChallengeContext& ctx, int n);
// After a game played to the end: the place, the table, the renewal.
void finishChallenge(ChallengeContext& ctx, int n);

}  // namespace tessix
