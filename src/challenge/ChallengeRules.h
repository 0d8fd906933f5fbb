// How a challenge puzzle is played: the stored position and its reset with Esc, the "Top 10="
// line, and Ctrl+F10 for the review of the stored best solution.
#pragma once

#include <string>

#include "challenge/ArchiveState.h"
#include "play/PlayRules.h"

namespace tessix {

// Takes the current size's puzzle from the archive in use into challengeBoard. A position that
// cannot be played ends the program with "Invalid Scramble!!".
void loadStoredBoard(const ArchiveState& archive, Io& io, Board& board);

class ChallengeRules : public PlayRules {
public:
    explicit ChallengeRules(ArchiveState& archive) : archive_(archive) {}

    void start(PlayContext& ctx) override;
    bool onKey(PlayContext& ctx, const std::string& key) override;

private:
    // Esc: the stored scramble again, with zero counts and blank moves and efficiency lines.
    void resetChallenge(PlayContext& ctx);
    // The result needed to enter the top ten, at (16, 60).
    void showTopTenThreshold(PlayContext& ctx);
    // Ctrl+F10.
    void requestReview(PlayContext& ctx);

    ArchiveState& archive_;
};

}  // namespace tessix
