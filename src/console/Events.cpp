#include "console/Events.h"

#include "console/Io.h"

namespace tessix {

void installIdleHandler(Events& events, std::function<void()> handler) {
    events.idleHandler = std::move(handler);
}

void enableIdleTimer(Io& io) {
    Events& events = io.events;
    if (events.idleEnabled) return;
    events.idleEnabled = true;
    events.idleDeadline = io.clock.now() + idleSeconds;
}

void disableIdleTimer(Events& events) {
    events.idleEnabled = false;
}

void installKeyTraps(Events& events) {
    events.trapsInstalled = true;
}

std::optional<MonoTime> nextEventDeadline(const Events& events) {
    if (events.idleEnabled) return events.idleDeadline;
    return std::nullopt;
}

void takeInput(Io& io, const InputEvent& input) {
    const auto* key = std::get_if<KeyPress>(&input);
    const Trap trap = key ? trapOf(*key) : Trap::none;
    if (trap != Trap::none && io.events.trapsInstalled) {
        // Ctrl+Alt+Del is swallowed; Ctrl+End opens the shell at the next step.
        if (trap == Trap::ctrlEnd) io.events.shellPending = true;
        return;
    }
    // A press belongs to the screen it was made on: one that has no use for it drops it.
    if (!key && !io.console.takesPresses) return;
    if (io.console.keyQueue.size() >= keyQueueLimit) return;
    io.console.keyQueue.push_back(input);
}

void serviceEvents(Io& io) {
    Events& events = io.events;
    if (events.shellPending) {
        events.shellPending = false;
        if (events.shellHandler) events.shellHandler();
    }
    MonoTime now = io.clock.now();
    if (events.idleEnabled && !events.inIdleHandler && now >= events.idleDeadline) {
        // The count reloads from its deadline and keeps going while the handler runs; a deadline
        // missed by more than a whole count (the program was stopped) starts again from now, so
        // that the missed minutes do not all play at once.
        events.idleDeadline += idleSeconds;
        if (events.idleDeadline <= now) events.idleDeadline = now + idleSeconds;
        if (events.idleHandler) {
            events.inIdleHandler = true;
            events.idleHandler();
            events.inIdleHandler = false;
        }
    }
}

}  // namespace tessix
