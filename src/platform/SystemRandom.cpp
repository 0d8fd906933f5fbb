/*
 * Turns one time of day into 256 bits of state and steps that state once per number, so equal
 * seeds give equal sequences.
 */
#include "platform/SystemRandom.h"

#include <bit>

namespace tessix {

namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void SystemRandom::seed(double secondsSinceMidnight) {
    std::uint64_t x = std::bit_cast<std::uint64_t>(secondsSinceMidnight);
    // splitMix moves x on at each call, so the words differ and cannot all be zero, a state next()
    // would never leave; even seed 0 works.
    for (std::uint64_t& word : state_) word = splitMix(x);
}

double SystemRandom::next() {
    const std::uint64_t result = state_[0] + state_[3];
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    // The top 53 bits make a double in [0, 1).
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

}  // namespace tessix
