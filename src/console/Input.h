// Reading keys, waiting, the bell and the Home confirmation. Every wait here blocks on the
// keyboard or on the next deadline, and services pending events on each pass.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tessix {

struct Game;

// Brings the terminal up to date with the screen.
void flush(Game& game);
// The next waiting key, or the empty text; never waits.
std::string pollKey(Game& game);
// Waits for one whole key press and returns it.
std::string waitKey(Game& game);
// True when a key is waiting (without taking it).
bool keyWaiting(Game& game);
// Blocks until a key may be waiting or the next event is due: the idle step of polling loops.
void idle(Game& game);
// Returns when that many seconds have passed on the time-of-day clock, across midnight too.
void waitSeconds(Game& game, double seconds);
// Returns at that moment of the monotonic clock, without the clock-tick rounding of waitSeconds.
void waitUntil(Game& game, MonoTime until);
void bell(Game& game);
void confirmHome(Game& game);

}  // namespace tessix
