// A key or a mouse press as the page reports it, turned into the input event the terminal's
// decoder gives for the same press: the same key names, and only the modifiers a PC keyboard
// tells apart for the key.
#pragma once

#include <optional>

#include "platform/InputEvent.h"

namespace tessix {

// What the page's handlers put in their queue.
struct WebPress {
    enum Kind { none = 0, named = 1, character = 2, mouse = 3 };
    int kind = none;
    // named: the NamedKey's number; character: the Unicode code point typed; mouse: the row.
    int a = 0;
    // named and character: the modifier bits (InputEvent.h); mouse: the column.
    int b = 0;
    // character: the ASCII letter or digit of the key's place on the keyboard (for Ctrl and Alt,
    // whatever the layout types there), or 0; mouse: the button, 1 to 3.
    int c = 0;
};

// Nothing for a press a PC keyboard has no key for (Alt with a sign, a character outside code
// page 437).
std::optional<InputEvent> inputOf(const WebPress& press);

}  // namespace tessix
