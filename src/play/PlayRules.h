// What differs between the ways a puzzle is played (practice, timed practice, a challenge, the
// replay of a stored solution): the extra lines, the keys that act differently, the clock, and the
// end of play. The play loop asks its rules at each of these points and has no other idea of the
// mode.
#pragma once

#include <optional>

#include "platform/Platform.h"
#include "play/PlayContext.h"
#include "puzzle/Move.h"

namespace tessix {

enum class PlayEnd { solved, leftWithHome, timedOut };

// What a mode does itself in a pass instead of reading the keyboard: the next move of a replay,
// or a step of its own (the end of a replay), which takes the pass as a key would.
struct ScriptedStep {
    std::optional<Move> move;
};

struct PlayOutcome {
    PlayEnd end = PlayEnd::solved;
    MoveRecord moves;  // the record as play left it
    bool homeConfirmed() const { return end == PlayEnd::leftWithHome; }
};

class PlayRules {
public:
    virtual ~PlayRules() = default;
    // When play starts, after the side panel: the mode's own lines and clocks.
    virtual void start(PlayContext&) {}
    // The mode's own step of this pass (a replay's move), or nothing to read the keyboard.
    virtual std::optional<ScriptedStep> scriptedStep(PlayContext&) { return std::nullopt; }
    // The mode's own rows of the key table: true when it has handled the key.
    virtual bool onKey(PlayContext&, const KeyPress&) { return false; }
    // Once every pass of the loop.
    virtual void tick(PlayContext&) {}
    // The moment the mode next wants a pass without a key, if any (the countdown, a replay step).
    virtual std::optional<MonoTime> nextDeadline(PlayContext&) { return std::nullopt; }
    virtual bool timeIsUp(PlayContext&) { return false; }
    // Whether a completed board ends play.
    virtual bool endsWhenSolved() const { return true; }
    // The player leaves with the confirmed Home key.
    virtual void onLeave(PlayContext&) {}
    // The end of play, around the closing sounds: the finishing notes and tune 1 of a solved
    // board or the falling warbles of an unsolved one.
    virtual void beforeClosing(PlayContext&, PlayEnd) {}
    // secsLeft keeps the value the last timed puzzle left, in every mode.
    virtual bool playsFinishingNotes(PlayContext& ctx) { return ctx.play.secsLeft != 1; }
    virtual void afterClosing(PlayContext&, PlayEnd) {}
};

// Practice and LETTRIKA puzzles: the shared key table as it is.
class PracticeRules : public PlayRules {};

}  // namespace tessix
