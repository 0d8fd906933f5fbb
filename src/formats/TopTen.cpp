/*
 * Packs moves and efficiency into one integer, ranks it against a table and decides on renewal.
 * The table must already stand best first, because topTenPlace stops at the first entry that
 * beatsEntry says is beaten; inserting at that place keeps the order.
 */
#include "formats/TopTen.h"

#include <algorithm>

#include "formats/ArchiveFormat.h"

namespace tessix {

namespace {

std::int32_t movesOf(std::int32_t score) {
    return score / 1000;
}

std::int32_t efficiencyOf(std::int32_t score) {
    return score % 1000;
}

}  // namespace

std::int32_t topTenScore(std::int32_t moveCount, int efficiency) {
    auto moves = std::min(moveCount, static_cast<std::int32_t>(maxScoreMoves));
    // Held below 1000, the percent cannot spill into the moves: 54 moves at 90 give 54090.
    auto percent = std::clamp(efficiency, 0, static_cast<int>(maxEfficiency));
    return moves * 1000 + percent;
}

bool beatsEntry(std::int32_t newScore, const TopTenEntry& entry) {
    // The packed numbers cannot be compared directly: 54080 is less than 54090 but ranks below it.
    if (movesOf(newScore) != movesOf(entry.score)) return movesOf(newScore) < movesOf(entry.score);
    return efficiencyOf(newScore) > efficiencyOf(entry.score);
}

int topTenPlace(const TopTenTable& table, std::int32_t newScore) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (beatsEntry(newScore, table[i])) return static_cast<int>(i) + 1;
    }
    return 0;
}

void insertTopTenEntry(TopTenTable& table, int place, const TopTenEntry& entry) {
    if (place < 1 || place > static_cast<int>(table.size())) return;
    auto at = table.begin() + (place - 1);
    // Moving from the back keeps an entry from being overwritten before it has moved.
    std::move_backward(at, table.end() - 1, table.end());
    *at = entry;
}

int enterTopTen(TopTenTable& table, const TopTenEntry& entry) {
    int place = topTenPlace(table, entry.score);
    // Place 0 is turned away by the range check there, so nothing is inserted.
    insertTopTenEntry(table, place, entry);
    return place;
}

bool shouldRenew(const TopTenTable& table) {
    std::int32_t first = movesOf(table.front().score);
    std::int32_t tenth = movesOf(table.back().score);
    if (first == static_cast<std::int32_t>(maxScoreMoves)) return false;
    // tenth / 1.1 = 10 tenth / 11, whose fraction is a multiple of 1/11 and so never one half:
    // rounding it to the nearest is adding one half and dropping the fraction.
    std::int32_t tenthOver110 = (20 * tenth + 11) / 22;
    // Tenth 109 gives 2191 / 22 = 99, below a first of 100; tenth 110 gives 2211 / 22 = 100.
    return tenthOver110 < first;
}

}  // namespace tessix
