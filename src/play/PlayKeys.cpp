/*
 * Pairs arrow keys with moves in one switch, which the reverse lookup searches, so both directions
 * agree.
 */
#include "play/PlayKeys.h"

#include "console/Keys.h"

namespace tessix {

std::optional<Move> arrowMove(const KeyPress& key) {
    for (Move move : allMoves) {
        if (key == arrowKeyOf(move)) return move;
    }
    return std::nullopt;
}

KeyPress arrowKeyOf(Move move) {
    switch (move) {
        case Move::down:
            return keyDown;
        case Move::left:
            return keyLeft;
        case Move::right:
            return keyRight;
        case Move::up:
            break;
    }
    // Up lands here, so every path returns a key.
    return keyUp;
}

}  // namespace tessix
