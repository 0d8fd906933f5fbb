// A fast pseudo-random generator (xoshiro256+, seeded through splitmix64) for scrambling and the
// game's other chances.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Platform.h"

namespace tessix {

class SystemRandom : public Random {
public:
    SystemRandom() { seed(0); }
    void seed(double secondsSinceMidnight) override;
    double next() override;

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace tessix
