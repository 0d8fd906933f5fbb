// The asynchronous events: the 60-second idle timer and the two key traps. They only mark
// themselves pending; serviceEvents runs their handlers between the program's steps.
#pragma once

#include <optional>

#include "platform/Platform.h"

namespace tessix {

struct Game;

using IdleHandler = void (*)(Game&);

constexpr double idleSeconds = 60;

struct Events {
    IdleHandler idleHandler = nullptr;
    bool idleEnabled = false;
    MonoTime idleDeadline = 0;
    bool trapsInstalled = false;
    bool shellPending = false;
    bool inIdleHandler = false;
};

// Thrown by the shell trap to resume at the program's restart point.
struct RestartProgram {};

void installIdleHandler(Game& game, IdleHandler handler);
void enableIdleTimer(Game& game);
void disableIdleTimer(Game& game);
void installKeyTraps(Game& game);

// Runs the handlers of the events that are due. May throw RestartProgram.
void serviceEvents(Game& game);
// The moment the next event falls due, if any is counting.
std::optional<MonoTime> nextEventDeadline(Game& game);
// Takes a key from the keyboard into the key queue, or into the traps.
void takeKey(Game& game, const KeyEvent& key);

void shellEscape(Game& game);

}  // namespace tessix
