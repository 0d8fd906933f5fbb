// A position as the pattern-table searches hold it (the optimal 4 x 4 one and the weighted
// 5 x 5 one): the board, and for the position and for its reflection in the main diagonal the
// placement, Manhattan distance and table entry of each group, kept up to date move by move so
// that a move reads one entry of each side.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "solver/FifteenSolver.h"
#include "solver/Moves.h"
#include "solver/PackedTable.h"
#include "solver/PatternLayout.h"

namespace tessix::solver::patterns {

inline constexpr int noMove = 4;

template <int n>
constexpr int transposeCell(int cell) {
    return (cell % n) * n + cell / n;
}
// The tile whose HOME is the reflection of tile t's HOME.
template <int n>
constexpr int mirrorTile(int tile) {
    return transposeCell<n>(tile - 1) + 1;
}

// A position as the search holds it: the board, and the placement and table entry of every group
// for the position and for its reflection, kept up to date move by move.
template <int n, int maxGroups>
struct Node {
    std::array<std::uint8_t, n * n> board{};
    int empty = 0;
    std::array<std::array<std::uint8_t, 8>, maxGroups> regular{};
    std::array<std::array<std::uint8_t, 8>, maxGroups> reflected{};
    std::array<int, maxGroups> mdRegular{};  // each group's Manhattan distance
    std::array<int, maxGroups> mdReflected{};
    std::array<int, maxGroups> hRegular{};
    std::array<int, maxGroups> hReflected{};
    int sumRegular = 0;
    int sumReflected = 0;
};

// What a move changed, so that it can be taken back.
struct Undo {
    int from, to, tile;
    std::size_t group, mirroredGroup;
    int oldRegular, oldReflected;
    int manhattanChange;
};

// By tile and cell; a tile's reflection in its reflected cell is as far from HOME.
template <int n>
inline constexpr auto manhattan = [] {
    std::array<std::array<std::int8_t, n * n>, n * n> table{};
    for (int tile = 1; tile < n * n; ++tile) {
        for (int cell = 0; cell < n * n; ++cell) {
            table[static_cast<std::size_t>(tile)][static_cast<std::size_t>(cell)] =
                static_cast<std::int8_t>(boardManhattan(n, tile, cell));
        }
    }
    return table;
}();

template <int n, int maxGroups>
class Rules {
public:
    static constexpr int cells = n * n;
    using Layout = PatternLayout<n, maxGroups>;
    using Node = patterns::Node<n, maxGroups>;

    Rules(const Layout& layout, bool reflect) : layout_(layout), reflect_(reflect) {}

    Node start(const Position& position) const {
        Node node;
        for (int cell = 0; cell < cells; ++cell) {
            int tile = position.cells[static_cast<std::size_t>(cell)];
            node.board[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
            if (tile == 0) {
                node.empty = cell;
                continue;
            }
            node.regular[group(tile)][slot(tile)] = static_cast<std::uint8_t>(cell);
            node.mdRegular[group(tile)] += distanceOf(tile, cell);
            int mirrored = mirrorTile(tile);
            node.reflected[group(mirrored)][slot(mirrored)] =
                static_cast<std::uint8_t>(transposeCell(cell));
            node.mdReflected[group(mirrored)] += distanceOf(tile, cell);
        }
        for (int g = 0; g < layout_.groups; ++g) {
            const auto k = static_cast<std::size_t>(g);
            node.hRegular[k] = lookup(g, node.regular[k], node.mdRegular[k]);
            node.hReflected[k] = lookup(g, node.reflected[k], node.mdReflected[k]);
            node.sumRegular += node.hRegular[static_cast<std::size_t>(g)];
            node.sumReflected += node.hReflected[static_cast<std::size_t>(g)];
        }
        return node;
    }

    int estimate(const Node& node) const {
        return reflect_ ? std::max(node.sumRegular, node.sumReflected) : node.sumRegular;
    }

    // Where move k takes the empty cell, or -1 when it would leave the board.
    static int target(const Node& node, int move) {
        return targets[static_cast<std::size_t>(node.empty)][static_cast<std::size_t>(move)];
    }
    static int target(int empty, int move) {
        return targets[static_cast<std::size_t>(empty)][static_cast<std::size_t>(move)];
    }

    Undo play(Node& node, int to) const {
        const int from = node.empty;
        const int tile = node.board[static_cast<std::size_t>(to)];
        node.board[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(tile);
        node.board[static_cast<std::size_t>(to)] = 0;
        node.empty = to;

        Undo undo{from,
                  to,
                  tile,
                  group(tile),
                  group(mirrorTile(tile)),
                  0,
                  0,
                  distanceOf(tile, from) - distanceOf(tile, to)};
        undo.oldRegular = node.hRegular[undo.group];
        node.regular[undo.group][slot(tile)] = static_cast<std::uint8_t>(from);
        node.mdRegular[undo.group] += undo.manhattanChange;
        node.hRegular[undo.group] = lookup(static_cast<int>(undo.group), node.regular[undo.group],
                                           node.mdRegular[undo.group]);
        node.sumRegular += node.hRegular[undo.group] - undo.oldRegular;
        if (reflect_) {
            const std::size_t gm = undo.mirroredGroup;
            undo.oldReflected = node.hReflected[gm];
            node.reflected[gm][slot(mirrorTile(tile))] =
                static_cast<std::uint8_t>(transposeCell(from));
            node.mdReflected[gm] += undo.manhattanChange;
            node.hReflected[gm] =
                lookup(static_cast<int>(gm), node.reflected[gm], node.mdReflected[gm]);
            node.sumReflected += node.hReflected[gm] - undo.oldReflected;
        }
        return undo;
    }

    void takeBack(Node& node, const Undo& undo) const {
        if (reflect_) {
            const std::size_t gm = undo.mirroredGroup;
            node.reflected[gm][slot(mirrorTile(undo.tile))] =
                static_cast<std::uint8_t>(transposeCell(undo.to));
            node.mdReflected[gm] -= undo.manhattanChange;
            node.sumReflected += undo.oldReflected - node.hReflected[gm];
            node.hReflected[gm] = undo.oldReflected;
        }
        node.regular[undo.group][slot(undo.tile)] = static_cast<std::uint8_t>(undo.to);
        node.mdRegular[undo.group] -= undo.manhattanChange;
        node.sumRegular += undo.oldRegular - node.hRegular[undo.group];
        node.hRegular[undo.group] = undo.oldRegular;
        node.board[static_cast<std::size_t>(undo.to)] = static_cast<std::uint8_t>(undo.tile);
        node.board[static_cast<std::size_t>(undo.from)] = 0;
        node.empty = undo.from;
    }

private:
    static constexpr auto targets = emptyCellTargets<n>();
    static int distanceOf(int tile, int cell) {
        return manhattan<n>[static_cast<std::size_t>(tile)][static_cast<std::size_t>(cell)];
    }
    static constexpr int transposeCell(int cell) { return patterns::transposeCell<n>(cell); }
    static constexpr int mirrorTile(int tile) { return patterns::mirrorTile<n>(tile); }

    std::size_t group(int tile) const { return static_cast<std::size_t>(layout_.groupOf[tile]); }
    std::size_t slot(int tile) const { return static_cast<std::size_t>(layout_.slotOf[tile]); }
    int lookup(int g, const std::array<std::uint8_t, 8>& positions, int groupManhattan) const {
        return layout_.table[g]->entry(placementIndex(positions.data(), layout_.sizes[g], cells),
                                       groupManhattan);
    }

    const Layout& layout_;
    const bool reflect_;
};

}  // namespace tessix::solver::patterns

namespace tessix::solver::fifteen {

inline constexpr int cells = 16;
inline constexpr int greatestDistance = 80;  // the farthest 4 x 4 positions are 80 moves from HOME
inline constexpr int noMove = patterns::noMove;
using Rules = patterns::Rules<4, 4>;
using Node = Rules::Node;
using Undo = patterns::Undo;

}  // namespace tessix::solver::fifteen
