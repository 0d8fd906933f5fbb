// The arrow keys of play and the moves they make.
#pragma once

#include <optional>

#include "platform/InputEvent.h"
#include "puzzle/Move.h"

namespace tessix {

// Down, Left, Right and Up slide a tile that way; any other key is no move.
std::optional<Move> arrowMove(const KeyPress& key);
KeyPress arrowKeyOf(Move move);

}  // namespace tessix
