// The positions a search has kept over its last depths, in little memory: two blocked Bloom
// filters of their keys, the newer taking every position added, the older forgotten once the
// newer has held `span` depths. A position added within the last `span` depths is always found;
// one never added is taken for one seen about once in a hundred tries at the size chosen, which
// costs a beam search one position of thousands and never its way HOME.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessix::solver {

class RecentPositions {
public:
    // Room for `perDepth` positions at each of `span` depths.
    RecentPositions(std::size_t perDepth, int span);

    // Safe from several threads at once while nothing is added.
    bool mayHold(std::uint64_t key) const;
    // Safe from several threads at once; the filters are the same in whatever order keys come.
    void add(std::uint64_t key);
    // Counts a depth: after `span` of them the older filter is forgotten.
    void nextDepth();

private:
    struct Probe {
        std::size_t word;
        std::uint64_t bits;
    };
    Probe probe(std::uint64_t key) const;

    std::vector<std::uint64_t> newer_, older_;
    int shift_;
    int span_;
    int depths_ = 0;
};

}  // namespace tessix::solver
