// What play does only for a challenge puzzle: the stored position and its reset with Esc, the
// "Top 10=" line and the review of the stored best solution. Practice play never reaches these;
// the review and the "Top 10=" line come with the challenge flow.
#pragma once

#include <string>

namespace tessix {

struct Game;

// Takes the current size's puzzle from the archive in use into challengeBoard. A position that
// cannot be played ends the program with "Invalid Scramble!!".
void loadStoredBoard(Game& game);
// Esc in a challenge: the stored scramble again, with zero counts and blank moves and
// efficiency lines.
void resetChallenge(Game& game);

// The result needed to enter the top ten, at (16, 60), when a challenge starts.
void showTopTenThreshold(Game& game);
// Ctrl+F10 in a challenge.
void requestReview(Game& game);
// The key of this pass while a stored solution is replayed.
std::string replayStep(Game& game);

}  // namespace tessix
