/*
 * Sorts a press by its kind: a named key is range-checked and given to `keyOf`, a mouse press
 * passes through unchanged, and a character goes to `characterOf`. There Alt is tested before
 * Ctrl, so a press with both counts as Alt.
 */
#include "platform/web/WebKeys.h"

#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"

namespace tessix {

namespace {

bool isAsciiLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int lowerCase(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// As the terminal reads Alt with a character: a letter, a digit, "-" or "=" keep it, the
// others are no PC key.
std::optional<InputEvent> altWith(int c) {
    if (isAsciiLetter(c))
        return characterKey(static_cast<std::uint8_t>(lowerCase(c)), modifier::alt);
    if ((c >= '0' && c <= '9') || c == '-' || c == '=' || c == '\b') {
        return characterKey(static_cast<std::uint8_t>(c), modifier::alt);
    }
    return std::nullopt;
}

std::optional<InputEvent> characterOf(const WebPress& press) {
    const int typed = press.a;
    // Ctrl and Alt act on the key's place: Alt+X is Alt+X on every layout.
    const int placed = press.c != 0 ? press.c : typed;
    // A letter's place wins over the character typed. Elsewhere the place serves just for
    // characters beyond ASCII: é typed on the 2 key gives Alt+2, while & typed on the 1 key gives
    // nothing.
    if (press.b & modifier::alt)
        return altWith(typed < 128 && !isAsciiLetter(placed) ? typed : placed);
    if (press.b & modifier::ctrl) {
        // Ctrl with a letter becomes its control code, 1 to 26, without a modifier: Ctrl+C gives
        // 3.
        if (isAsciiLetter(placed))
            return characterKey(static_cast<std::uint8_t>(lowerCase(placed) - 'a' + 1));
        if (placed == '2' || typed == '@') return characterKey('2', modifier::ctrl);
        if (typed == '\b' || typed == '\r' || typed == 0x1B || typed == '\t') {
            return characterKey(static_cast<std::uint8_t>(typed));
        }
        return std::nullopt;
    }
    if (typed < 128) return characterKey(static_cast<std::uint8_t>(typed));
    if (auto byte = cp437FromCodePoint(static_cast<char32_t>(typed))) return characterKey(*byte);
    return std::nullopt;
}

}  // namespace

std::optional<InputEvent> inputOf(const WebPress& press) {
    switch (press.kind) {
        case WebPress::named:
            // The number is a plain int, so it is checked before the cast to `NamedKey`.
            if (press.a < 0 || press.a > static_cast<int>(NamedKey::f12)) return std::nullopt;
            return keyOf(static_cast<NamedKey>(press.a), press.b);
        case WebPress::character:
            return characterOf(press);
        case WebPress::mouse:
            return MousePress{press.a, press.b, press.c};
        default:
            return std::nullopt;
    }
}

}  // namespace tessix
