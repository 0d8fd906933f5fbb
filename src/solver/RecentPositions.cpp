#include "solver/RecentPositions.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace tessix::solver {

namespace {

// Sixteen bits a position and three bits of one word each: about one false find in a hundred.
constexpr std::size_t bitsPerPosition = 16;
constexpr int probes = 3;

}  // namespace

RecentPositions::RecentPositions(std::size_t perDepth, int span) : span_(std::max(1, span)) {
    const std::size_t wanted =
        std::max<std::size_t>(1, perDepth * static_cast<std::size_t>(span_) * bitsPerPosition / 64);
    const std::size_t words = std::bit_ceil(wanted);
    newer_.assign(words, 0);
    older_.assign(words, 0);
    shift_ = 64 - std::countr_zero(words);
}

RecentPositions::Probe RecentPositions::probe(std::uint64_t key) const {
    // The word from the key's high bits once mixed, the bits in it from its low bits.
    const std::uint64_t mixed = key * 0x9e3779b97f4a7c15ull;
    Probe result{shift_ == 64 ? 0 : static_cast<std::size_t>(mixed >> shift_), 0};
    for (int k = 0; k < probes; ++k) result.bits |= std::uint64_t{1} << ((key >> (6 * k)) & 63);
    return result;
}

bool RecentPositions::mayHold(std::uint64_t key) const {
    const Probe at = probe(key);
    return (newer_[at.word] & at.bits) == at.bits || (older_[at.word] & at.bits) == at.bits;
}

void RecentPositions::add(std::uint64_t key) {
    const Probe at = probe(key);
    std::atomic_ref<std::uint64_t>(newer_[at.word]).fetch_or(at.bits, std::memory_order_relaxed);
}

void RecentPositions::nextDepth() {
    if (++depths_ < span_) return;
    depths_ = 0;
    std::swap(newer_, older_);
    std::fill(newer_.begin(), newer_.end(), 0);
}

}  // namespace tessix::solver
