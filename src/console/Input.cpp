#include "console/Input.h"

#include <algorithm>
#include <variant>

#include "console/Keys.h"

namespace tessix {

void flush(Io& io) {
    io.terminal.present(io.console.display);
}

// Moves every event the terminal has decoded into the key queue or the traps.
static void drainKeyboard(Io& io) {
    while (auto input = io.terminal.pollInput()) takeInput(io, *input);
}

bool keyWaiting(Io& io) {
    flush(io);
    drainKeyboard(io);
    serviceEvents(io);
    return !io.console.keyQueue.empty();
}

std::optional<InputEvent> pollInput(Io& io) {
    if (!keyWaiting(io)) return std::nullopt;
    InputEvent input = io.console.keyQueue.front();
    io.console.keyQueue.pop_front();
    return input;
}

std::optional<KeyPress> pollKey(Io& io) {
    while (auto input = pollInput(io)) {
        if (auto* key = std::get_if<KeyPress>(&*input)) return *key;
    }
    return std::nullopt;
}

void dropKeys(Io& io) {
    while (pollInput(io)) {
    }
}

static void dropPresses(ConsoleState& console) {
    std::erase_if(console.keyQueue, [](const InputEvent& input) {
        return std::holds_alternative<MousePress>(input);
    });
}

void takePresses(ConsoleState& console, bool take) {
    // Presses still with the terminal when a screen starts taking them were made as it came
    // up (the menu slides in): they are kept.
    if (!take) dropPresses(console);
    console.takesPresses = take;
}

TakingPresses::TakingPresses(ConsoleState& console, bool take)
    : console_(console), before_(console.takesPresses) {
    takePresses(console, take);
}

TakingPresses::~TakingPresses() {
    takePresses(console_, before_);
}

void idle(Io& io) {
    idleUntil(io, nextEventDeadline(io.events));
}

void idleUntil(Io& io, std::optional<MonoTime> deadline) {
    flush(io);
    drainKeyboard(io);
    if (!io.console.keyQueue.empty()) return;
    io.terminal.waitForInput(deadline);
}

KeyPress waitKey(Io& io) {
    TakingPresses keysOnly(io.console, false);
    for (;;) {
        if (auto key = pollKey(io)) return *key;
        idle(io);
    }
}

InputEvent waitPress(Io& io) {
    TakingPresses anyPress(io.console, true);
    for (;;) {
        if (auto input = pollInput(io)) return *input;
        idle(io);
    }
}

// Blocks until the deadline, a key or the next event, whichever is first. Keys that arrive are
// taken into the queue on the next pass, so a wake-up for input does not repeat.
static void blockUntil(Io& io, MonoTime deadline) {
    if (auto event = nextEventDeadline(io.events)) deadline = std::min(deadline, *event);
    io.terminal.waitForInput(deadline);
}

void waitUntil(Io& io, MonoTime until) {
    for (;;) {
        keyWaiting(io);
        if (io.clock.now() >= until) return;
        blockUntil(io, until);
    }
}

void waitSeconds(Io& io, double seconds) {
    Clock& clock = io.clock;
    double start = clock.secondsSinceMidnight();
    for (;;) {
        keyWaiting(io);
        double elapsed = clock.secondsSinceMidnight() - start;
        if (elapsed < 0) elapsed += 86400;
        if (elapsed >= seconds) return;
        blockUntil(io, clock.now() + (seconds - elapsed));
    }
}

void bell(Io& io) {
    io.terminal.bell();
}

bool confirmHome(Io& io) {
    // A press made on the question does not count, nor does it act on the screen after it.
    TakingPresses keysOnly(io.console, false);
    printAt(io.console, io.console.textFg, 4, 12, 63, "You sure?=[HOME].");
    bell(io);
    bell(io);
    waitSeconds(io, 5);
    dropKeys(io);
    return waitKey(io) == keyHome;
}

}  // namespace tessix
