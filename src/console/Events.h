// The asynchronous events: the 60-second idle timer and the two key traps. They only mark
// themselves pending; serviceEvents runs their handlers between the program's steps, inside every
// wait.
#pragma once

#include <functional>
#include <optional>

#include "platform/Platform.h"

namespace tessix {

constexpr double idleSeconds = 60;
// Keys (and mouse presses) waiting beyond this many are dropped, as a PC's keyboard buffer drops
// them.
constexpr std::size_t keyQueueLimit = 15;

struct Events {
    std::function<void()> idleHandler;
    bool idleEnabled = false;
    MonoTime idleDeadline = 0;
    bool inIdleHandler = false;
    bool trapsInstalled = false;
    // Ctrl+End: what the program does when its trap is serviced.
    std::function<void()> shellHandler;
    bool shellPending = false;
};

struct Io;

void installIdleHandler(Events& events, std::function<void()> handler);
void enableIdleTimer(Io& io);
void disableIdleTimer(Events& events);
void installKeyTraps(Events& events);

// Runs the handlers of the events that are due.
void serviceEvents(Io& io);
// The moment the next event falls due, if any is counting.
std::optional<MonoTime> nextEventDeadline(const Events& events);
// Takes an event from the terminal into the key queue, or a key into the traps.
void takeInput(Io& io, const InputEvent& input);

}  // namespace tessix
