// The move code of the best files: three moves to a character, and back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "puzzle/MovePacking.h"

namespace tessix {
namespace {

std::string codes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(v);
    return text;
}

// A move string as the game records it: no move is followed by its opposite.
std::string walk(std::mt19937& random, std::size_t length) {
    const std::string letters = "DLRU", opposite = "URLD";
    std::string moves;
    while (moves.size() < length) {
        char next = letters[random() % 4];
        if (moves.empty() || opposite[letters.find(moves.back())] != next) moves += next;
    }
    return moves;
}

TEST(MovePacking, EachGroupWithoutAnOppositePairHasItsCodeInTableOrder) {
    const std::string table =
        "URR:URD:URU:ULU:ULD:ULL:UUU:UUL:UUR:DRR:DRD:DRU:DLU:DLD:DLL:DDD:DDL:DDR:RRR:RRU:RRD:RUR:"
        "RUL:RUU:RDR:RDL:RDD:LUL:LUR:LUU:LDD:LDL:LDR:LLL:LLU:LLD";
    int coded = 0;
    for (char a : std::string("UDLR")) {
        for (char b : std::string("UDLR")) {
            for (char c : std::string("UDLR")) {
                std::string group{a, b, c};
                std::size_t at = table.find(group);
                std::optional<char> code = packTriplet(group);
                if (at == std::string::npos || at % 4 != 0) {
                    EXPECT_EQ(code, std::nullopt) << group;
                    continue;
                }
                ++coded;
                ASSERT_TRUE(code) << group;
                EXPECT_EQ(static_cast<unsigned char>(*code), 179 + at / 4) << group;
                EXPECT_EQ(unpackMoves(std::string(1, *code)), group);
            }
        }
    }
    EXPECT_EQ(coded, 36);
    for (const char* text : {"", "UU", "UUUU", "uur", "UUX"}) {
        EXPECT_EQ(packTriplet(text), std::nullopt) << text;
    }
}

TEST(MovePacking, PacksFromBothEndsAndLeavesTheMiddleAsLetters) {
    struct Case {
        const char* moves;
        std::string packed;
    };
    const Case cases[] = {
        {"UURRDDLLUUR", codes({187, 187, 205}) + "LL"},  // front UUR, back UUR, front RDD
        {"ULDR", codes({183}) + "R"},
        {"URR", codes({179})},
        {"UURRDDLLU", codes({187, 213, 205})},           // 9 letters: UUR, back LLU, RDD
        {"UURRDDLLUU", codes({187, 208, 205}) + "L"},    // 10: UUR, back LUU, RDD, L
        {"UURRDDLLUUR", codes({187, 187, 205}) + "LL"},  // 11
        // One and two moves cannot make a group: they stay letters.
        {"L", "L"},
        {"DR", "DR"},
        {"", ""},
        // A pair of opposite moves (never recorded) has no code: the whole string stays letters.
        {"UDUUUU", "UDUUUU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(packMoves(c.moves), c.packed);
        EXPECT_EQ(unpackMoves(c.packed), c.moves);
    }
    EXPECT_EQ(packMoves("UURX"), std::nullopt);
    EXPECT_EQ(packMoves("uur"), std::nullopt);
}

TEST(MovePacking, UnpackingUndoesPackingForEveryLength) {
    std::mt19937 random(7);
    for (std::size_t length = 0; length <= 40; ++length) {
        for (int trial = 0; trial < 20; ++trial) {
            std::string moves = walk(random, length);
            std::optional<std::string> packed = packMoves(moves);
            ASSERT_TRUE(packed) << moves;
            EXPECT_EQ(packed->size(), length < 3 ? length : length / 3 + length % 3) << moves;
            EXPECT_EQ(unpackMoves(*packed), moves);
        }
    }
    std::string longest = walk(random, 10000);
    EXPECT_EQ(unpackMoves(*packMoves(longest)), longest);
}

TEST(MovePacking, ABadCharacterIsReportedNotUnpacked) {
    struct Case {
        std::string packed;
        std::size_t bad;
    };
    const Case cases[] = {
        {codes({187, 178}), 1},  // just below the codes
        {codes({215}), 0},       // just above
        {"UUx", 2},
        {codes({187}) + "\r\n", 1},
        {std::string("U\0", 2), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unpackMoves(c.packed), std::nullopt) << c.bad;
        EXPECT_EQ(findBadPackedCharacter(c.packed), c.bad);
    }
    EXPECT_EQ(findBadPackedCharacter(codes({179, 214}) + "DLRU"), std::nullopt);
    EXPECT_EQ(unpackMoves(""), "");
}

}  // namespace
}  // namespace tessix
