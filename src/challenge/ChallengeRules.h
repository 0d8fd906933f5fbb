// How a challenge puzzle is played: the stored position and its reset with Esc, the "Top 10="
// line, and Ctrl+F10, the review of the first-place solution, whose moves the rules then make.
#pragma once

#include <string>

#include "challenge/ChallengeContext.h"
#include "play/PlayRules.h"

namespace tessix {

// Takes the size's puzzle from the archive in use into challengeBoard and sets the board up from
// it. A position that cannot be played ends the program with "Invalid Scramble!!".
void loadStoredBoard(ChallengeContext& ctx, int n);

class ChallengeRules : public PlayRules {
public:
    explicit ChallengeRules(ChallengeContext& challenge) : challenge_(challenge) {}

    void start(PlayContext& ctx) override;
    std::optional<ScriptedStep> scriptedStep(PlayContext& ctx) override;
    bool onKey(PlayContext& ctx, const KeyPress& key) override;
    // A replay goes on past the solved board to its own end.
    bool endsWhenSolved() const override { return !reviewMode_; }

private:
    // Esc: the stored scramble again, with zero counts and blank moves and efficiency lines.
    void resetChallenge(PlayContext& ctx);
    // The result needed to enter the top ten, at (16, 60).
    void showTopTenThreshold(PlayContext& ctx);
    // Ctrl+F10.
    void requestReview(PlayContext& ctx);
    // The step of this pass while a solution is replayed: its next move, or at its end the
    // closing tune, a key and the reset of the challenge.
    ScriptedStep replayStep(PlayContext& ctx);

    ChallengeContext& challenge_;
    bool reviewMode_ = false;
    bool bestFound_ = false;
    std::string replayMoves_;  // the move letters still to be replayed
};

}  // namespace tessix
