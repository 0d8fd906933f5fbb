// The par of a puzzle kept between runs in the solver's cache folder, so that showing the same
// archive again costs no search: a small file for each puzzle, keyed by the puzzle's cells, the
// version of the solver and the effort it was given. A file that is damaged, or that holds the
// par of another puzzle, another solver or another effort, is taken for none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/Position.h"

namespace tessix::solver {

// Everything the answer depends on.
struct ParKey {
    std::string version;  // the program's and the solver's
    std::uint64_t fiveNodes = 0;
    std::size_t sixWidth = 0;
    Position position;
};

// What a search found for a board that can be solved.
struct KeptPar {
    int length = 0;
    int lowerBound = 0;
    bool optimal = false;

    bool operator==(const KeptPar&) const = default;
};

// "par5-" and 16 hexadecimal digits of the cells' hash: one file for each puzzle, which the
// par of a later solver or effort replaces.
std::string parFileName(const Position& position);

std::vector<std::uint8_t> encodePar(const ParKey& key, const KeptPar& par);
// The par, or nothing when the bytes are not a sound entry of this very key.
std::optional<KeptPar> decodePar(const ParKey& key, const std::vector<std::uint8_t>& bytes);

// The kept par from the folder, or nothing.
std::optional<KeptPar> readKeptPar(Files& folder, const ParKey& key);
// Keeps it, replacing the file atomically; 0 or the error code.
int keepPar(Files& folder, const ParKey& key, const KeptPar& par);

}  // namespace tessix::solver
