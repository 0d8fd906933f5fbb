#include "console/Input.h"

#include <algorithm>

#include "app/Game.h"
#include "console/Keys.h"

namespace tessix {

void flush(Game& game) { game.os.terminal.present(game.console.display); }

// Moves every key the terminal has decoded into the key queue or the traps.
static void drainKeyboard(Game& game) {
    while (auto key = game.os.terminal.pollKey()) takeKey(game, *key);
}

bool keyWaiting(Game& game) {
    flush(game);
    drainKeyboard(game);
    serviceEvents(game);
    return !game.console.keyQueue.empty();
}

std::string pollKey(Game& game) {
    if (!keyWaiting(game)) return {};
    std::string key = std::move(game.console.keyQueue.front());
    game.console.keyQueue.pop_front();
    return key;
}

void idle(Game& game) {
    flush(game);
    drainKeyboard(game);
    if (!game.console.keyQueue.empty()) return;
    game.os.terminal.waitForInput(nextEventDeadline(game));
}

std::string waitKey(Game& game) {
    for (;;) {
        std::string key = pollKey(game);
        if (!key.empty()) return key;
        idle(game);
    }
}

void waitSeconds(Game& game, double seconds) {
    Clock& clock = game.os.clock;
    double start = clock.secondsSinceMidnight();
    for (;;) {
        flush(game);
        drainKeyboard(game);
        serviceEvents(game);
        double elapsed = clock.secondsSinceMidnight() - start;
        if (elapsed < 0) elapsed += 86400;
        if (elapsed >= seconds) return;
        // Keys that arrive meanwhile are taken into the queue, so a wake-up for input does not
        // repeat until the deadline.
        MonoTime deadline = clock.now() + (seconds - elapsed);
        if (auto event = nextEventDeadline(game)) deadline = std::min(deadline, *event);
        game.os.terminal.waitForInput(deadline);
    }
}

void bell(Game& game) { game.os.terminal.bell(); }

void confirmHome(Game& game) {
    Settings& settings = game.settings;
    settings.homeConfirmed = false;
    printAt(game.console, settings.textFg, 4, 12, 63, "You sure?=[HOME].");
    bell(game);
    bell(game);
    waitSeconds(game, 5);
    while (!pollKey(game).empty()) {
    }
    if (waitKey(game) == keyHome) settings.homeConfirmed = true;
}

}  // namespace tessix
