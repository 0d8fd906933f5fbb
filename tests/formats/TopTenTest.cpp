// The rules of the top-ten tables: the score, the place a result takes, the insertion, and the
// renewal rule.
#include <gtest/gtest.h>

#include "formats/TopTen.h"

namespace tessix {
namespace {

TopTenEntry entry(const char* name, std::int32_t moves, std::int32_t efficiency) {
    return {name, moves * 1000 + efficiency};
}

// Places 1 to 10 held by A to J with 100, 110, ..., 190 moves at 50 %.
TopTenTable fullTable() {
    TopTenTable table;
    for (int i = 0; i < 10; ++i) {
        std::string name = std::string(1, static_cast<char>('A' + i)) + "       ";
        table[static_cast<std::size_t>(i)] = entry(name.c_str(), 100 + 10 * i, 50);
    }
    return table;
}

std::string names(const TopTenTable& table) {
    std::string text;
    for (const TopTenEntry& e : table) text += e.name == "NO NAME " ? '-' : e.name[0];
    return text;
}

TEST(TopTen, ScoreIsMovesTimesAThousandPlusEfficiencyWithTheMovesHeld) {
    EXPECT_EQ(topTenScore(123, 87), 123087);
    EXPECT_EQ(topTenScore(32767, 100), 32767100);
    EXPECT_EQ(topTenScore(40000, 87), 32767087);
    EXPECT_EQ(topTenScore(5, 130), 5100);
}

TEST(TopTen, AResultTakesItsPlaceAndTheRestMoveDown) {
    struct Case {
        const char* what;
        bool emptyTable;
        TopTenEntry result;
        int place;
        const char* after;  // first letters of the names, '-' for an empty place
    };
    const Case cases[] = {
        {"any result in an empty table", true, entry("N       ", 32766, 0), 1, "N---------"},
        {"equal to place 3", false, entry("N       ", 120, 50), 4, "ABCNDEFGHI"},
        {"one efficiency point better than place 3", false, entry("N       ", 120, 51), 3,
         "ABNCDEFGHI"},
        {"one move fewer than place 3", false, entry("N       ", 119, 0), 3, "ABNCDEFGHI"},
        {"better than place 1", false, entry("N       ", 99, 0), 1, "NABCDEFGHI"},
        {"just better than place 10", false, entry("N       ", 190, 51), 10, "ABCDEFGHIN"},
        {"no better than place 10", false, entry("N       ", 190, 50), 0, "ABCDEFGHIJ"},
        {"worse than place 10", false, entry("N       ", 191, 100), 0, "ABCDEFGHIJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopTenTable table = c.emptyTable ? TopTenTable{} : fullTable();
        EXPECT_EQ(topTenPlace(table, c.result.score), c.place);
        EXPECT_EQ(enterTopTen(table, c.result), c.place);
        EXPECT_EQ(names(table), c.after);
        if (c.place > 0) {
            EXPECT_EQ(table[static_cast<std::size_t>(c.place - 1)].score, c.result.score);
        }
    }
    // A result of 32767 moves at 0 % is no better than an empty place.
    TopTenTable empty{};
    EXPECT_EQ(topTenPlace(empty, topTenScore(40000, 0)), 0);
    EXPECT_TRUE(beatsEntry(topTenScore(40000, 1), empty[9]));
}

TEST(TopTen, RenewsWhenTheTenPlacesLieWithin110PercentOfTheFirst) {
    struct Case {
        std::int32_t first;  // moves in place 1
        std::int32_t tenth;  // moves in place 10
        bool renews;
    };
    const Case cases[] = {
        {100, 109, true},      {100, 110, false},    {100, 100, true},
        {32767, 32767, false},  // an empty first place never renews
        {29789, 32767, true},   // 32767 / 1.1 rounds to 29,788
        {29788, 32767, false}, {30000, 32767, true}, {10, 11, false},
        {10, 10, true},        {1, 1, false},  // 1 / 1.1 rounds to 1
    };
    for (const Case& c : cases) {
        TopTenTable table{};
        table.front().score = c.first * 1000 + 90;
        table.back().score = c.tenth * 1000 + (c.tenth == 32767 ? 0 : 40);
        EXPECT_EQ(shouldRenew(table), c.renews) << "first " << c.first << ", tenth " << c.tenth;
    }
}

}  // namespace
}  // namespace tessix
