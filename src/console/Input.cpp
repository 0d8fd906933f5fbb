#include "console/Input.h"

#include <algorithm>

#include "app/Game.h"
#include "console/Keys.h"

namespace tessix {

void flush(Game& game) {
    game.os.terminal.present(game.console.display);
}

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

// Blocks until the deadline, a key or the next event, whichever is first. Keys that arrive are
// taken into the queue on the next pass, so a wake-up for input does not repeat.
static void blockUntil(Game& game, MonoTime deadline) {
    if (auto event = nextEventDeadline(game)) deadline = std::min(deadline, *event);
    game.os.terminal.waitForInput(deadline);
}

void waitUntil(Game& game, MonoTime until) {
    for (;;) {
        keyWaiting(game);
        if (game.os.clock.now() >= until) return;
        blockUntil(game, until);
    }
}

void waitSeconds(Game& game, double seconds) {
    Clock& clock = game.os.clock;
    double start = clock.secondsSinceMidnight();
    for (;;) {
        keyWaiting(game);
        double elapsed = clock.secondsSinceMidnight() - start;
        if (elapsed < 0) elapsed += 86400;
        if (elapsed >= seconds) return;
        blockUntil(game, clock.now() + (seconds - elapsed));
    }
}

void bell(Game& game) {
    game.os.terminal.bell();
}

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
