/*
 * Turns a move string into its shorter packed form and back. packMoves takes groups from
 * alternating ends and writes their codes in the order taken. unpackMoves replays the same
 * alternation, so both must start at the front and switch sides after each group. One bad
 * character makes either direction refuse the whole string.
 */
#include "puzzle/MovePacking.h"

#include <algorithm>
#include <vector>

namespace tessix {

namespace {

bool isMoveLetter(char ch) {
    return ch == 'D' || ch == 'L' || ch == 'R' || ch == 'U';
}

// The group index of a code character, or -1.
int groupIndex(char ch) {
    // Codes lie above 127, where a signed char is negative, so the range test needs the unsigned
    // value.
    int code = static_cast<unsigned char>(ch);
    return code >= firstTripletCode && code < firstTripletCode + tripletCount
               ? code - firstTripletCode
               : -1;
}

std::string_view groupOf(int index) {
    return tripletGroups.substr(static_cast<std::size_t>(index) * 3, 3);
}

}  // namespace

std::optional<char> packTriplet(std::string_view triplet) {
    if (triplet.size() != 3) return std::nullopt;
    for (int k = 0; k < tripletCount; ++k) {
        if (groupOf(k) == triplet) return static_cast<char>(firstTripletCode + k);
    }
    return std::nullopt;
}

std::optional<std::string> packMoves(std::string_view moves) {
    if (!std::all_of(moves.begin(), moves.end(), isMoveLetter)) return std::nullopt;
    if (moves.size() < 3) return std::string(moves);
    std::string out;
    out.reserve(moves.size() / 3 + 2);
    std::string_view rest = moves;
    bool front = true;
    // DDDLLLU gives the code of DDD, then that of LLU from the back, then the leftover L.
    while (rest.size() >= 3) {
        std::optional<char> code =
            packTriplet(front ? rest.substr(0, 3) : rest.substr(rest.size() - 3));
        if (!code) return std::string(moves);
        out += *code;
        rest = front ? rest.substr(3) : rest.substr(0, rest.size() - 3);
        front = !front;
    }
    out += rest;
    return out;
}

std::optional<std::size_t> findBadPackedCharacter(std::string_view packed) {
    for (std::size_t k = 0; k < packed.size(); ++k) {
        if (groupIndex(packed[k]) < 0 && !isMoveLetter(packed[k])) return k;
    }
    return std::nullopt;
}

std::optional<std::string> unpackMoves(std::string_view packed) {
    if (findBadPackedCharacter(packed)) return std::nullopt;
    std::string front;
    // The back groups in the order they were read; each belongs before the one read earlier.
    std::vector<int> back;
    bool toFront = true;
    for (char ch : packed) {
        int index = groupIndex(ch);
        // A letter leaves toFront alone, since only groups alternate; it follows the front groups
        // and precedes the back ones.
        if (index < 0) {
            front += ch;
            continue;
        }
        if (toFront) {
            front += groupOf(index);
        } else {
            back.push_back(index);
        }
        toFront = !toFront;
    }
    front.reserve(front.size() + back.size() * 3);
    // The back group read last lies nearest the middle: codes read as F1 B1 F2 B2 unpack to F1 F2
    // B2 B1.
    for (auto it = back.rbegin(); it != back.rend(); ++it) front += groupOf(*it);
    return front;
}

}  // namespace tessix
