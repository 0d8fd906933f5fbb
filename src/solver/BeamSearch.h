// A short solution of a large board by breadth-first beam search: at each depth only the `width`
// positions with the least Manhattan distance and linear conflicts are kept and looked at further.
// Not optimal, but on a 6 x 6 board far shorter than placing the tiles a few at a time, since
// every move works on every tile at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "solver/Position.h"

namespace tessix::solver {

struct BeamResult {
    std::string moves;        // empty when the board is HOME, or none was found (see below)
    std::uint64_t nodes = 0;  // the positions generated
};

// The position must be solvable. The search shares each depth among up to
// `threads` threads (0: as many as the machine runs at once); its answer depends only on the
// position and the width, never on the threads. It gives up, with no moves, after `maxDepth`
// moves, or sooner where every way on leads back to a position it kept lately.
BeamResult beamSearch(const Position& position, std::size_t width, unsigned threads = 0,
                      int maxDepth = 1000);

}  // namespace tessix::solver
