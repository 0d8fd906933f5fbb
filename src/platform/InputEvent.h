// What the terminal's input becomes on its way to the game: a key press with the modifiers held,
// or a press of a mouse button on a screen cell. Nothing else reaches the game: replies, control
// strings and the other mouse reports stay in the decoder.
#pragma once

#include <cstdint>
#include <variant>

namespace tessix {

// The keys that are no character.
enum class NamedKey : std::uint8_t {
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    backTab,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

constexpr NamedKey functionKey(int n) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n - 1);
}

// The modifiers held with a key, as bits.
namespace modifier {
constexpr int shift = 1;
constexpr int alt = 2;
constexpr int ctrl = 4;
}  // namespace modifier

// The two system traps, taken by the keyboard layer before the key queue.
enum class Trap { none, ctrlAltDel, ctrlEnd };

// A key as the player pressed it. Modifiers a PC keyboard does not tell apart for the key are
// left out where it is decoded (Shift with a cursor key, Ctrl beside Alt), so that two presses
// compare equal exactly when a PC would give the same key.
struct KeyPress {
    bool named = false;           // a named key, else a character
    NamedKey key = NamedKey::up;  // the named key
    std::uint8_t character = 0;   // the code-page-437 character (Esc, Backspace and Enter too)
    int modifiers = 0;

    friend constexpr bool operator==(const KeyPress& a, const KeyPress& b) {
        return a.named == b.named && a.modifiers == b.modifiers &&
               (a.named ? a.key == b.key : a.character == b.character);
    }
    // The character of a plain character key, or 0.
    constexpr std::uint8_t plainCharacter() const {
        return !named && modifiers == 0 ? character : 0;
    }
};

constexpr KeyPress characterKey(std::uint8_t character, int modifiers = 0) {
    return {false, NamedKey::up, character, modifiers};
}
constexpr KeyPress namedKey(NamedKey key, int modifiers = 0) {
    return {true, key, 0, modifiers};
}

// Ctrl+End opens the shell; Ctrl+Alt+Del is swallowed.
constexpr Trap trapOf(const KeyPress& press) {
    if (press == namedKey(NamedKey::end, modifier::ctrl)) return Trap::ctrlEnd;
    if (press == namedKey(NamedKey::del, modifier::ctrl | modifier::alt)) return Trap::ctrlAltDel;
    return Trap::none;
}

// A press of a mouse button; the screen's cells are counted from 1 at the top left.
struct MousePress {
    int row = 0;
    int column = 0;
    int button = 1;  // 1 is the first (left) button, 2 the middle, 3 the right

    friend constexpr bool operator==(const MousePress&, const MousePress&) = default;
};

using InputEvent = std::variant<KeyPress, MousePress>;

}  // namespace tessix
