/*
 * Keeps the idle timer and the key traps as state in game.events. takeKey sets a flag or queues
 * the key's text, and serviceEvents later acts on the flag and on the deadline.
 */
#include "app/Events.h"

#include "app/Game.h"
#include "console/Input.h"

namespace tessix {

void installIdleHandler(Game& game, IdleHandler handler) {
    game.events.idleHandler = handler;
}

void enableIdleTimer(Game& game) {
    Events& events = game.events;
    // A timer already running keeps its deadline, so enabling it again does not postpone it.
    if (events.idleEnabled) return;
    events.idleEnabled = true;
    events.idleDeadline = game.os.clock.now() + idleSeconds;
}

void disableIdleTimer(Game& game) {
    game.events.idleEnabled = false;
}

void installKeyTraps(Game& game) {
    game.events.trapsInstalled = true;
}

std::optional<MonoTime> nextEventDeadline(Game& game) {
    if (game.events.idleEnabled) return game.events.idleDeadline;
    return std::nullopt;
}

void takeKey(Game& game, const KeyEvent& key) {
    if (key.trap != Trap::none && game.events.trapsInstalled) {
        // Ctrl+Alt+Del is swallowed; Ctrl+End opens the shell at the next step.
        if (key.trap == Trap::ctrlEnd) game.events.shellPending = true;
        return;
    }
    game.console.keyQueue.push_back(key.text);
}

void shellEscape(Game& game) {
    game.settings.soundOn = false;
    setColours(game.console, 7, 0);
    clearScreen(game.console);
    flush(game);
    game.os.terminal.runShell();
    throw RestartProgram{};
}

void serviceEvents(Game& game) {
    Events& events = game.events;
    if (events.shellPending) {
        // Cleared first because shellEscape leaves by throwing; otherwise the shell would open
        // again at the next call.
        events.shellPending = false;
        shellEscape(game);
    }
    // inIdleHandler stops a handler that reaches serviceEvents from being entered again. The next
    // deadline counts from the old one: due at 100 and served at 103, it becomes 160, not 163.
    if (events.idleEnabled && !events.inIdleHandler && game.os.clock.now() >= events.idleDeadline) {
        // The count reloads at once and keeps going while the handler runs.
        events.idleDeadline += idleSeconds;
        if (events.idleHandler) {
            events.inIdleHandler = true;
            events.idleHandler(game);
            events.inIdleHandler = false;
        }
    }
}

}  // namespace tessix
