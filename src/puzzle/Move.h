// The four moves, named by the direction in which a tile slides into the empty cell, and their
// letters "D", "L", "R", "U" as the move path and the best files spell them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessix {

enum class Move : std::uint8_t { down, left, right, up };

inline constexpr std::array<Move, 4> allMoves = {Move::down, Move::left, Move::right, Move::up};

// The letters in the order of the moves.
inline constexpr std::string_view moveLetters = "DLRU";

constexpr char moveLetter(Move move) {
    return moveLetters[static_cast<std::size_t>(move)];
}

constexpr std::optional<Move> moveFromLetter(char letter) {
    auto position = moveLetters.find(letter);
    if (position == std::string_view::npos) return std::nullopt;
    return static_cast<Move>(position);
}

constexpr Move opposite(Move move) {
    switch (move) {
        case Move::down:
            return Move::up;
        case Move::left:
            return Move::right;
        case Move::right:
            return Move::left;
        case Move::up:
            break;
    }
    return Move::down;
}

// The step from the empty cell to the tile that moves, which is also the empty cell's step.
struct Step {
    int dRow;
    int dCol;
};

constexpr Step emptyStep(Move move) {
    switch (move) {
        case Move::down:
            return {-1, 0};  // the tile above slides down
        case Move::left:
            return {0, 1};  // the tile on the right slides left
        case Move::right:
            return {0, -1};
        case Move::up:
            break;
    }
    return {1, 0};
}

}  // namespace tessix
