// The headless generator for the model too: the same seeded sequence and forced values, for the
// platform's and the puzzle's interfaces alike.
#pragma once

#include "platform/headless/Headless.h"
#include "puzzle/RandomSource.h"

namespace tessix::testing {

struct SeededRandom : HeadlessRandom, RandomSource {
    double next() override { return HeadlessRandom::next(); }
};

}  // namespace tessix::testing
