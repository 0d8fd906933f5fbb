// Timed practice play: practice puzzles in a run started with "TIMER=", where the notes are
// silent and F2 is ignored. The countdown and the rating of the finish plug in here.
#pragma once

namespace tessix {

struct Game;

bool isTimedPractice(const Game& game);
// At the start of timed practice play: keeps the sound setting and silences the notes.
void startTimer(Game& game);
// Once per pass of the play loop.
void updateTimer(Game& game);
// The time allowed has run out (secsLeft reached 0 on the countdown).
bool timeIsUp(const Game& game);
// At the end of timed practice play, with the sound forced on.
void rateTimedFinish(Game& game);

}  // namespace tessix
