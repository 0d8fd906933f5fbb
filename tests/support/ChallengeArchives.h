// Archives of the size-4 challenge that several flows start from, and the play that takes the
// tenth place of a full table, so that the tests of the challenge's screens, of its renewal and of
// its waits for a lock play the very same game.
#pragma once

#include <cstdint>
#include <vector>

#include "support/GameHarness.h"

namespace tessix::testing {

// A 4 x 4 puzzle two moves from HOME: Left puts tile 11 back, Up tile 12.
std::vector<std::uint8_t> archiveWithNearlySolvedFour();

// A 4 x 4 puzzle six moves from HOME (Left three times, then Up three times) whose table holds
// nine places of six moves at 100 %, which those six moves cannot beat: they take place 10, and
// the table then calls for a renewal.
std::vector<std::uint8_t> archiveWithBunchedFourTable();

// Writes the archive, passes the start pages, plays its size-4 challenge with the six moves, takes
// the place with the name A and leaves the table, after which the renewal follows.
void takeTenthPlace(GameHarness& h, const std::vector<std::uint8_t>& archive);

}  // namespace tessix::testing
