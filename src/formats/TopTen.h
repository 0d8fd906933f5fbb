// The rules of a top-ten table, without screen or sound: the score of a finished game, the place
// it takes, the insertion that moves the places below down, and when the results lie so close
// together that the challenge is renewed.
#pragma once

#include <array>
#include <cstdint>

#include "formats/ArchiveFormat.h"

namespace tessix {

using TopTenTable = std::array<TopTenEntry, 10>;

// moves x 1000 + efficiency, with the moves held to 32767 and the efficiency to 0 .. 100, so that
// the entry always passes the archive's check.
std::int32_t topTenScore(std::int32_t moveCount, int efficiency);

// Whether a new score goes before an entry: fewer moves, or as many moves and a higher
// efficiency. A result equal to an entry goes below it.
bool beatsEntry(std::int32_t newScore, const TopTenEntry& entry);

// The place 1 to 10 that the score takes, or 0 when it is no better than the tenth place.
int topTenPlace(const TopTenTable& table, std::int32_t newScore);

// Puts the entry at the place (1 to 10): the entries from there on move down one place and the
// tenth leaves the table. A place outside 1 to 10 changes nothing.
void insertTopTenEntry(TopTenTable& table, int place, const TopTenEntry& entry);

// Finds the place of the entry's score and inserts it there; returns the place, or 0 (the table
// is then unchanged).
int enterTopTen(TopTenTable& table, const TopTenEntry& entry);

// The renewal rule, applied to the table that holds the new result: renew when first place holds
// a result (fewer than 32767 moves) and the tenth place's moves divided by 1.1, rounded to the
// nearest whole number, are fewer than first place's. First 100 and tenth 109 renews, tenth 110
// does not; first place 29,789 or more with an empty tenth place renews.
bool shouldRenew(const TopTenTable& table);

}  // namespace tessix
