// The top-ten tables on the screen: a finished challenge's place with the player's name, and the
// full-screen table.
#pragma once

#include <string>

#include "challenge/ChallengeContext.h"

namespace tessix {

// Finds the place of the finished game's result in topTen (the table as read after the game),
// asks the name, and takes the place in the table as it stands in the file by then, with the
// solution of a first place in the best file; sets newRank to the place taken and topTen to the
// table as written. A result that takes no place gets "Sorry...Try Again!", one for a puzzle
// that another player renewed meanwhile gets sayRenewedMeanwhile. While another program holds a
// file's lock the wait is shown, and Esc gives the place up (sayPlaceNotWritten).
void enterScore(ChallengeContext& ctx);
// The two tones, "Sorry...Try Again!" at (18, 60) and 3 seconds.
void sayNoPlace(ChallengeContext& ctx);
// The two tones, "Puzzle Was Renewed!" and "Try The New One!" at (18, 60) and (19, 60), and 3
// seconds: the result belongs to a puzzle that is no longer the challenge.
void sayRenewedMeanwhile(ChallengeContext& ctx);
// Where the play screen says that the place waits for a file another program has locked: four
// lines from (21, 60), and what Esc gives up.
constexpr int lockWaitRow = 21;
void showLockWait(ChallengeContext& ctx, bool shown, const std::string& name);
// The two tones, "Place Not Written:" and the locked file named from (18, 60), and 3 seconds: the
// player gave up waiting for its lock.
void sayPlaceNotWritten(ChallengeContext& ctx, const std::string& name);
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
