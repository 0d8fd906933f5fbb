// The too-small notice on terminals of several sizes: broken between words, the sizes and the
// parenthesis whole where a line can hold them, nothing wider than the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/SizeNotice.h"

namespace tessix {
namespace {

struct NoticeCase {
    const char* name;
    int columns, rows;
    std::vector<std::string> lines;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class SizeNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(SizeNotice, FitsTheTerminal) {
    const NoticeCase& c = GetParam();
    const std::vector<std::string> lines = sizeNoticeLines(c.columns, c.rows);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) {
        EXPECT_LT(line.size(), static_cast<std::size_t>(c.columns)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeNotice,
    ::testing::Values(
        NoticeCase{"OneLineIn79x25",
                   79,
                   25,
                   {"TESSIX needs a terminal of at least 80 x 25 (this one is 79 x 25)"}},
        NoticeCase{"TheParenthesisWholeIn60x20",
                   60,
                   20,
                   {"TESSIX needs a terminal of at least 80 x 25", "(this one is 60 x 20)"}},
        NoticeCase{"TheSizeWholeIn40x12",
                   40,
                   12,
                   {"TESSIX needs a terminal of at least", "80 x 25 (this one is 40 x 12)"}},
        NoticeCase{"ThreeLinesIn30x10",
                   30,
                   10,
                   {"TESSIX needs a terminal of at", "least 80 x 25", "(this one is 30 x 10)"}},
        // Where the parenthesis cannot be whole, it breaks between its words.
        NoticeCase{
            "FiveLinesIn15x5",
            15,
            5,
            {"TESSIX needs a", "terminal of at", "least 80 x 25", "(this one is", "15 x 5)"}},
        NoticeCase{"AsManyLinesAsRowsIn8x3", 8, 3, {"TESSIX", "needs a", "termina"}},
        NoticeCase{"WordsCutAtTheWidthIn4x2", 4, 2, {"TES", "SIX"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tessix
