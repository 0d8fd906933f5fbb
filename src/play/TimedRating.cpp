/*
 * Picks a message from the seconds left; only a finish with more than 30 seconds or a time-out
 * touches the counters and the level. A level change resets just the counter that caused it, so
 * the other keeps what it has gathered.
 */
#include "play/TimedRating.h"

namespace tessix {

namespace {

constexpr int countForLevelChange = 10;
constexpr int lowestLevel = 1;
constexpr int highestLevel = 9;

TimedRating rateFastFinish(PlayState& play) {
    ++play.fastFinishCount;
    if (play.fastFinishCount == countForLevelChange && play.skillLevel < highestLevel) {
        ++play.skillLevel;
        play.fastFinishCount = 0;
        return {" Flying High Ace!"};
    }
    return {" Nice Job Ace!"};
}

TimedRating rateTimeOut(PlayState& play) {
    ++play.timeOutCount;
    if (play.timeOutCount == countForLevelChange && play.skillLevel > lowestLevel) {
        --play.skillLevel;
        play.timeOutCount = 0;
    }
    return {" Crash and Burn!"};
}

}  // namespace

TimedRating rateFinish(PlayState& play, int secsLeft, bool solved) {
    if (secsLeft == 1) return {" Cardiac!! :)", Heartbeat::slow};
    if (secsLeft >= 2 && secsLeft <= 5) return {" Whew!!"};
    if (secsLeft >= 6 && secsLeft <= 15) return {" Way To Go!!"};
    if (secsLeft >= 16 && secsLeft <= 30) return {" A Real Pro!!"};
    if (secsLeft >= 31) return rateFastFinish(play);
    // A board solved at exactly 0 gets the fast heartbeat and is not counted, while negative
    // seconds count as a time-out even when it is solved.
    if (secsLeft == 0 && solved) return {" Double Cardiac!!", Heartbeat::fast};
    return rateTimeOut(play);
}

}  // namespace tessix
