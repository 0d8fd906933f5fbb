// What the console's waits and key reading work with: the screen state, the terminal it is shown
// on, the clock and the pending events. The game owns the parts; this only ties them together.
#pragma once

#include "console/Console.h"
#include "console/Events.h"
#include "platform/Platform.h"

namespace tessix {

struct Io {
    Terminal& terminal;
    Clock& clock;
    ConsoleState& console;
    Events& events;
};

}  // namespace tessix
