// Reading keys, waiting, the bell and the Home confirmation. Every wait here blocks on the
// keyboard or on the next deadline, and services pending events on each pass.
#pragma once

#include <optional>

#include "console/Io.h"

namespace tessix {

// Brings the terminal up to date with the screen.
void flush(Io& io);
// The next waiting key or mouse press, if any; never waits.
std::optional<InputEvent> pollInput(Io& io);
// The next waiting key, if any; mouse presses before it are dropped. Never waits.
std::optional<KeyPress> pollKey(Io& io);
// Waits for one whole key press and returns it; mouse presses meanwhile are dropped.
// A screen that waits here takes no presses.
KeyPress waitKey(Io& io);
// Waits for a key or a mouse press, for the pages where any press goes on.
InputEvent waitPress(Io& io);
// True when a key or a mouse press is waiting (without taking it).
bool keyWaiting(Io& io);
// Drops every key and mouse press waiting.
void dropKeys(Io& io);
// Whether the screen on show acts on mouse presses. While it does not, presses are dropped as
// they arrive, and turning it off drops those waiting, so that a press never acts on a screen
// after the one it was made on. Keys are kept either way: they may be typed ahead.
void takePresses(ConsoleState& console, bool take);

// Takes presses or not for the rest of a scope. The old setting comes back however the scope is
// left (a wait can end in the shell trap's restart or a fatal message); presses waiting are
// dropped when it comes back off.
class TakingPresses {
public:
    TakingPresses(ConsoleState& console, bool take);
    ~TakingPresses();
    TakingPresses(const TakingPresses&) = delete;
    TakingPresses& operator=(const TakingPresses&) = delete;

private:
    ConsoleState& console_;
    bool before_;
};

// Blocks until a key may be waiting or the next event is due: the idle step of polling loops.
void idle(Io& io);
// The same, waking also at the given moment.
void idleUntil(Io& io, std::optional<MonoTime> deadline);
// Returns when that many seconds have passed on the time-of-day clock, across midnight too.
void waitSeconds(Io& io, double seconds);
// Returns at that moment of the monotonic clock, without the clock-tick rounding of waitSeconds.
void waitUntil(Io& io, MonoTime until);
void bell(Io& io);
// "You sure?=[HOME]." with two bells; true when the next key after five seconds is Home.
bool confirmHome(Io& io);

}  // namespace tessix
