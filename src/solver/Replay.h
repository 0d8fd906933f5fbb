// The check of every solution against the game's own board model, so that a fault in the
// solver's fast representation can never reach a player as a wrong answer.
#pragma once

#include <string>

#include "solver/Position.h"

namespace tessix::solver {

// Whether the moves, each legal in turn, bring the position HOME on the game's board.
bool replaySolves(const Position& position, const std::string& moves);

}  // namespace tessix::solver
