// The keys the game compares against.
#pragma once

#include "platform/InputEvent.h"

namespace tessix {

// Builds function key n with no modifier named; being constexpr, it lets the constants below be
// fixed at compile time.
constexpr KeyPress keyF(int n) {
    return namedKey(functionKey(n));
}

inline constexpr KeyPress keyF1 = keyF(1);
inline constexpr KeyPress keyF2 = keyF(2);
inline constexpr KeyPress keyF3 = keyF(3);
inline constexpr KeyPress keyF4 = keyF(4);
inline constexpr KeyPress keyF5 = keyF(5);
inline constexpr KeyPress keyF6 = keyF(6);
inline constexpr KeyPress keyF7 = keyF(7);
inline constexpr KeyPress keyF8 = keyF(8);
inline constexpr KeyPress keyF9 = keyF(9);
inline constexpr KeyPress keyF10 = keyF(10);
inline constexpr KeyPress keyHome = namedKey(NamedKey::home);
inline constexpr KeyPress keyUp = namedKey(NamedKey::up);
inline constexpr KeyPress keyPgUp = namedKey(NamedKey::pageUp);
inline constexpr KeyPress keyLeft = namedKey(NamedKey::left);
inline constexpr KeyPress keyRight = namedKey(NamedKey::right);
inline constexpr KeyPress keyEnd = namedKey(NamedKey::end);
inline constexpr KeyPress keyDown = namedKey(NamedKey::down);
inline constexpr KeyPress keyPgDn = namedKey(NamedKey::pageDown);
// Alt+X is a character key with a modifier, given as a lower-case x, unlike the named keys around
// it.
inline constexpr KeyPress keyAltX = characterKey('x', modifier::alt);
inline constexpr KeyPress keyCtrlF10 = namedKey(NamedKey::f10, modifier::ctrl);
inline constexpr KeyPress keyAltF7 = namedKey(NamedKey::f7, modifier::alt);
inline constexpr KeyPress keyCtrlEnd = namedKey(NamedKey::end, modifier::ctrl);
// Modifiers are flags joined with |, so this key carries both Ctrl and Alt.
inline constexpr KeyPress keyCtrlAltDel = namedKey(NamedKey::del, modifier::ctrl | modifier::alt);
// Escape, Backspace and Enter are built from their control codes (27, 8 and 13) as characters, not
// as named keys.
inline constexpr KeyPress keyEsc = characterKey(0x1b);
inline constexpr KeyPress keyBackspace = characterKey('\b');
inline constexpr KeyPress keyEnter = characterKey('\r');

// The key of a character typed alone.
constexpr KeyPress keyChar(char c) {
    // The cast keeps characters above 127 positive where char is signed: '\xFF' gives 255, not -1.
    return characterKey(static_cast<std::uint8_t>(c));
}

}  // namespace tessix
